// The pronunciation rules, one per line as left context "(" letters ")" right context "="
// output, and their stored form, which the compiler builds from these lines.
// Tested by tests/RuleSet_test.cpp.
#include "translator/RuleSet.h"

#include <span>
#include <string_view>

namespace lofivox {
namespace {

// Within a group the first rule that matches wins, so whole words and narrow contexts stand
// before the general rules, and every letter group closes with its letter alone. Context
// symbols: space non-letter, # vowel, . voiced, ^ consonant, + E/I/Y, : any run of
// consonants, & sibilant or CH/SH, @ coronal or TH/CH/SH, % suffix E ER ES ED ELY EFUL ING.

// clang-format off
// Letter groups: one row per rule, group and row number in the comment.
constexpr std::string_view GroupA[] = {  // 39 rules
    " (A.)=EH4Y. ",             // A 1
    "(A) =AH",                  // A 2
    " (ARE) =AAR",              // A 3
    " (AR)O=AXR",               // A 4
    "(AR)#=EHR",                // A 5
    " ^(AS)#=EY4S",             // A 6
    "(A)WA=AX",                 // A 7
    "(AW)=AO5",                 // A 8
    " :(ANY)=EH4NIY",           // A 9
    "(A)^+#=EY5",               // A 10
    "#:(ALLY)=ULIY",            // A 11
    " (AL)#=AXL",               // A 12
    "(AGAIN)=AXGEH4N",          // A 13
    "#:(AG)E=IHJ",              // A 14
    "(A)^%=EY",                 // A 15
    "(A)^+:#=AE",               // A 16
    " :(A)^+ =EY4",             // A 17
    " (ARR)=AXR",               // A 18
    "(ARR)=AE4R",               // A 19
    " ^(AR) =AA5R",             // A 20
    "(AR)=AA5R",                // A 21
    "(AIR)=EH4R",               // A 22
    "(AI)=EY4",                 // A 23
    "(AY)=EY5",                 // A 24
    "(AU)=AO4",                 // A 25
    "#:(AL) =UL",               // A 26
    "#:(ALS) =ULZ",             // A 27
    "(ALK)=AO4K",               // A 28
    "(AL)^=AOL",                // A 29
    " :(ABLE)=EY4BUL",          // A 30
    "(ABLE)=AXBUL",             // A 31
    "(A)VO=EY4",                // A 32
    "(ANG)+=EY4NJ",             // A 33
    "(ALSA)=AE4LSAX",           // A 34
    "(A)TOM=AE",                // A 35
    "(A)TTI=AE",                // A 36
    " (AT) =AET",               // A 37
    " (A)T=AX",                 // A 38
    "(A)=AE",                   // A 39
};

constexpr std::string_view GroupB[] = {  // 8 rules
    " (B) =BIY4",               // B 1
    " (BE)^#=BIH",              // B 2
    "(BEING)=BIY4IHNX",         // B 3
    " (BOTH) =BOW4TH",          // B 4
    " (BUS)#=BIH4Z",            // B 5
    "(BREAK)=BREY5K",           // B 6
    "(BUIL)=BIH4L",             // B 7
    "(B)=B",                    // B 8
};

constexpr std::string_view GroupC[] = {  // 17 rules
    " (C) =SIY4",               // C 1
    " (CH)^=K",                 // C 2
    "^E(CH)=K",                 // C 3
    "(CHA)R#=KEH5",             // C 4
    "(CH)=CH",                  // C 5
    " S(CI)#=SAY4",             // C 6
    "(CI)A=SH",                 // C 7
    "(CI)O=SH",                 // C 8
    "(CI)EN=SH",                // C 9
    "(CITY)=SIHTIY",            // C 10
    "(C)+=S",                   // C 11
    "(CK)=K",                   // C 12
    "(CMAKE)=SIY4MEYK",         // C 13
    "(COM)=KAHM",               // C 14
    "(CUIT)=KIHT",              // C 15
    "(CREA)=KRIYEY",            // C 16
    "(C)=K",                    // C 17
};

constexpr std::string_view GroupD[] = {  // 14 rules
    " (D) =DIY4",               // D 1
    " (DR.) =DAA4KTER",         // D 2
    "#:(DED) =DAXD",            // D 3
    ".E(D) =D",                 // D 4
    "#:^E(D) =T",               // D 5
    " (DE)^#=DIH",              // D 6
    " (DO) =DUW",               // D 7
    " (DOES)=DAHZ",             // D 8
    "(DONE) =DAH5N",            // D 9
    "(DOING)=DUW4IHNX",         // D 10
    " (DOW)=DAW",               // D 11
    "#(DU)A=JUW",               // D 12
    "#(DU)^#=DUW",              // D 13
    "(D)=D",                    // D 14
};

constexpr std::string_view GroupE[] = {  // 39 rules
    " (E) =IY4",                // E 1
    "#:(E) =",                  // E 2
    "':^(E) =",                 // E 3
    " :(E) =IY",                // E 4
    "#(ED) =D",                 // E 5
    "#:(E)D =",                 // E 6
    "(EV)ER=EH4V",              // E 7
    "(E)^%=IY4",                // E 8
    "(ERI)#=IH4RIY",            // E 9
    "(ERI)=EH4RIH",             // E 10
    "#:(ER)#=ER",               // E 11
    "(ERROR)=EH4ROHR",          // E 12
    "(ERASE)=IHREY5S",          // E 13
    "(ER)#=EHR",                // E 14
    "(ER)=ER",                  // E 15
    " (EVEN)=IY4VIHN",          // E 16
    "#:(E)W=",                  // E 17
    "@(EW)=UW",                 // E 18
    "(EW)=YUW",                 // E 19
    "(E)O=IY",                  // E 20
    "#:&(ES) =IHZ",             // E 21
    "#:(E)S =",                 // E 22
    "#:(ELY) =LIY",             // E 23
    "#:(EMENT)=MAXNT",          // E 24
    "(EFUL)=FUL",               // E 25
    "(EE)=IY4",                 // E 26
    "(EARN)=ER5N",              // E 27
    " (EAR)^=ER5",              // E 28
    "(EAD)=EHD",                // E 29
    "#:(EA) =IYAX",             // E 30
    "(EA)SU=EH5",               // E 31
    "(EA)=IY4",                 // E 32
    "(EIGH)=EY4",               // E 33
    "(EI)=IY4",                 // E 34
    " (EYE)=AY4",               // E 35
    "(EY)=IY",                  // E 36
    "(EU)=YUW5",                // E 37
    "(EQUAL)=IY4KWUL",          // E 38
    "(E)=EH",                   // E 39
};

constexpr std::string_view GroupF[] = {  // 6 rules
    " (F) =EH4F",               // F 1
    "(FUL)=FUHL",               // F 2
    "(FRIEND)=FREH5ND",         // F 3
    "(FATHER)=FAA4DHER",        // F 4
    "(F)F=",                    // F 5
    "(F)=F",                    // F 6
};

constexpr std::string_view GroupG[] = {  // 13 rules
    " (G) =JIY4",               // G 1
    "(GIV)=GIH5V",              // G 2
    " (G)I^=G",                 // G 3
    "(GE)T=GEH5",               // G 4
    "SU(GGES)=GJEH4S",          // G 5
    "(GG)=G",                   // G 6
    " B#(G)=G",                 // G 7
    "(G)+=J",                   // G 8
    "(GREAT)=GREY4T",           // G 9
    "(GON)E=GAO5N",             // G 10
    "#(GH)=",                   // G 11
    " (GN)=N",                  // G 12
    "(G)=G",                    // G 13
};

constexpr std::string_view GroupH[] = {  // 7 rules
    " (H) =EY4CH",              // H 1
    " (HAV)=/HAE6V",            // H 2
    " (HERE)=/HIYR",            // H 3
    " (HOUR)=AW5ER",            // H 4
    "(HOW)=/HAW",               // H 5
    "(H)#=/H",                  // H 6
    "(H)=",                     // H 7
};

constexpr std::string_view GroupI[] = {  // 35 rules
    " (IN)=IHN",                // I 1
    " (I) =AY4",                // I 2
    "(I) =AY",                  // I 3
    "(IN)D=AY5N",               // I 4
    "SEM(I)=IY",                // I 5
    " ANT(I)=AY",               // I 6
    "(IER)=IYER",               // I 7
    "#:R(IED) =IYD",            // I 8
    "(IED) =AY5D",              // I 9
    "(IEN)=IYAXN",              // I 10
    "(IE)T=AY4AX",              // I 11
    "(I')=AY5",                 // I 12
    " :(I)^%=AY5",              // I 13
    " :(IE) =AY4",              // I 14
    "(I)%=IY",                  // I 15
    "(IE)=IY4",                 // I 16
    " (IDEA)=AYDIY5AH",         // I 17
    "(I)^+:#=IH",               // I 18
    "(IR)#=AYR",                // I 19
    "(IZ)%=AYZ",                // I 20
    "(IS)%=AYZ",                // I 21
    "I^(I)^#=AX",               // I 22
    "+^(I)^+=AY",               // I 23
    "#:^(I)^+=IH",              // I 24
    "(I)^+=AY",                 // I 25
    "(IR)=ER",                  // I 26
    "(IGH)=AY4",                // I 27
    "(ILD)=AY5LD",              // I 28
    " (IGN)=IHGN",              // I 29
    "(IGN) =AY4N",              // I 30
    "(IGN)^=AY4N",              // I 31
    "(IGN)%=AY4N",              // I 32
    "(ICRO)=AY4KROW",           // I 33
    "(IQUE)=IY4K",              // I 34
    "(I)=IH",                   // I 35
};

constexpr std::string_view GroupJ[] = {  // 2 rules
    " (J) =JEY4",               // J 1
    "(J)=J",                    // J 2
};

constexpr std::string_view GroupK[] = {  // 3 rules
    " (K) =KEY4",               // K 1
    " (K)N=",                   // K 2
    "(K)=K",                    // K 3
};

constexpr std::string_view GroupL[] = {  // 7 rules
    " (L) =EH4L",               // L 1
    "(LO)C#=LOW",               // L 2
    "L(L)=",                    // L 3
    "#:^(L)%=UL",               // L 4
    "(LEAD)=LIYD",              // L 5
    " (LAUGH)=LAE4F",           // L 6
    "(L)=L",                    // L 7
};

constexpr std::string_view GroupM[] = {  // 8 rules
    " (M) =EH4M",               // M 1
    " (MR.) =MIH4STER",         // M 2
    " (MS.)=MIH5Z",             // M 3
    " (MRS.) =MIH4SIXZ",        // M 4
    "(MOV)=MUW4V",              // M 5
    "(MACHIN)=MAHSHIY5N",       // M 6
    "M(M)=",                    // M 7
    "(M)=M",                    // M 8
};

constexpr std::string_view GroupN[] = {  // 11 rules
    " (N) =EH4N",               // N 1
    "E(NG)+=NJ",                // N 2
    "(NG)R=NXG",                // N 3
    "(NG)#=NXG",                // N 4
    "(NGL)%=NXGUL",             // N 5
    "(NG)=NX",                  // N 6
    "(NK)=NXK",                 // N 7
    " (NOW) =NAW4",             // N 8
    "N(N)=",                    // N 9
    "(NON)E=NAH4N",             // N 10
    "(N)=N",                    // N 11
};

constexpr std::string_view GroupO[] = {  // 59 rules
    " (O) =OW4",                // O 1
    "(OF) =AHV",                // O 2
    " (OH) =OW5",               // O 3
    "(OROUGH)=ER4OW",           // O 4
    "#:(OR) =ER",               // O 5
    "#:(ORS) =ERZ",             // O 6
    "(OR)=AOR",                 // O 7
    " (ONE)=WAHN",              // O 8
    "#(ONE) =WAHN",             // O 9
    "(OW)=OW",                  // O 10
    " (OVER)=OW5VER",           // O 11
    "PR(O)V=UW",                // O 12
    "(OV)=AH4V",                // O 13
    "(O)^%=OW5",                // O 14
    "(O)^EN=OW",                // O 15
    "(O)^I#=OW5",               // O 16
    "(OL)D=OW4L",               // O 17
    "(OUGHT)=AO5T",             // O 18
    "(OUGH)=AH5F",              // O 19
    " (OU)=AW",                 // O 20
    "H(OU)S#=AW4",              // O 21
    "(OUS)=AXS",                // O 22
    "(OUR)=AOR",                // O 23
    "(OULD)=UH5D",              // O 24
    "(OU)^L=AH5",               // O 25
    "(OUP)=UW5P",               // O 26
    "(OU)=AW",                  // O 27
    "(OY)=OY",                  // O 28
    "(OING)=OW4IHNX",           // O 29
    "(OI)=OY5",                 // O 30
    "(OOR)=AO5R",               // O 31
    "(OOK)=UH5K",               // O 32
    "F(OOD)=UW5D",              // O 33
    "L(OOD)=AH5D",              // O 34
    "M(OOD)=UW5D",              // O 35
    "(OOD)=UH5D",               // O 36
    "F(OOT)=UH5T",              // O 37
    "(OO)=UW5",                 // O 38
    "(O')=OH",                  // O 39
    "(O)E=OW",                  // O 40
    "(O) =OW",                  // O 41
    "(OA)=OW4",                 // O 42
    " (ONLY)=OW4NLIY",          // O 43
    " (ONCE)=WAH4NS",           // O 44
    "(ON'T)=OW4NT",             // O 45
    "C(O)N=AX",                 // O 46
    "(O)NG=AO",                 // O 47
    " :^(O)N=AH",               // O 48
    "I(ON)=UN",                 // O 49
    "#:(ON)=UN",                // O 50
    "#^(ON)=UN",                // O 51
    "(O)ST=OW",                 // O 52
    "(OF)^=AO4F",               // O 53
    "(OTHER)=AH5DHER",          // O 54
    "R(O)B=AA",                 // O 55
    "^R(O):#=AA",               // O 56
    "(OSS) =AO5S",              // O 57
    "#:^(OM)=AHM",              // O 58
    "(O)=AA",                   // O 59
};

constexpr std::string_view GroupP[] = {  // 10 rules
    " (P) =PIY4",               // P 1
    "(PH)=F",                   // P 2
    "(PEOPL)=PIY5PUL",          // P 3
    "(POW)=PAW4",               // P 4
    "(PUT) =PUHT",              // P 5
    "(P)P=",                    // P 6
    "(P)S=P",                   // P 7
    "(P)N=P",                   // P 8
    "(PROF.)=PRAXFEH4SER",      // P 9
    "(P)=P",                    // P 10
};

constexpr std::string_view GroupQ[] = {  // 4 rules
    " (Q) =KYUW4",              // Q 1
    "(QUAR)=KWAO5R",            // Q 2
    "(QU)=KW",                  // Q 3
    "(Q)=K",                    // Q 4
};

constexpr std::string_view GroupR[] = {  // 4 rules
    " (R) =AA4R",               // R 1
    " (RE)^#=RIH",              // R 2
    "(R)R=",                    // R 3
    "(R)=R",                    // R 4
};

constexpr std::string_view GroupS[] = {  // 25 rules
    " (S) =EH4S",               // S 1
    "(SH)=SH",                  // S 2
    "#(SION)=ZHUN",             // S 3
    "(SOME)=SAHM",              // S 4
    "#(SUR)#=ZHER",             // S 5
    "(SUR)#=SHUHR",             // S 6
    "#(SU)#=ZHUW",              // S 7
    "#(SSU)#=SHUW",             // S 8
    "#(SED)=ZD",                // S 9
    "#(S)#=Z",                  // S 10
    "(SAID)=SEHD",              // S 11
    "^(SION)=SHUN",             // S 12
    "(S)S=",                    // S 13
    ".(S) =Z",                  // S 14
    "#:.E(S) =Z",               // S 15
    "#:^#(S) =S",               // S 16
    "U(S) =S",                  // S 17
    " :#(S) =Z",                // S 18
    "##(S) =Z",                 // S 19
    " (SCH)=SK",                // S 20
    "(S)C+=",                   // S 21
    "#(SM)=ZUM",                // S 22
    "#(SN)'=ZUN",               // S 23
    "(STLE)=SUL",               // S 24
    "(S)=S",                    // S 25
};

constexpr std::string_view GroupT[] = {  // 32 rules
    " (T) =TIY4",               // T 1
    " (THE) #=DHIY",            // T 2
    " (THE) =DHAX",             // T 3
    "(TO) =TUW",                // T 4
    " (THAT)=DHAET",            // T 5
    " (THIS) =DHIHS",           // T 6
    " (THEY)=DHEY",             // T 7
    " (THERE)=DHEHR",           // T 8
    "(THER)=DHER",              // T 9
    "(THEIR)=DHEHR",            // T 10
    " (THAN) =DHAEN",           // T 11
    " (THEM) =DHEHM",           // T 12
    "(THESE) =DHIYZ",           // T 13
    " (THEN)=DHEHN",            // T 14
    "(THROUGH)=THRUW4",         // T 15
    "(THOSE)=DHOWZ",            // T 16
    "(THOUGH) =DHOW",           // T 17
    "(TODAY)=TAXDEY4",          // T 18
    "(TOMO)RROW=TAXMAA5",       // T 19
    "(TO)TAL=TOW5",             // T 20
    " (THUS)=DHAH4S",           // T 21
    "(TH)=TH",                  // T 22
    "#:(TED)=TAXD",             // T 23
    "S(TI)#N=CH",               // T 24
    "(TI)O=SH",                 // T 25
    "(TI)A=SH",                 // T 26
    "(TIEN)=SHUN",              // T 27
    "(TUR)#=CHER",              // T 28
    "(TU)A=CHUW",               // T 29
    " (TWO)=TUW",               // T 30
    "&(T)EN =",                 // T 31
    "(T)=T",                    // T 32
};

constexpr std::string_view GroupU[] = {  // 16 rules
    " (U) =YUW4",               // U 1
    " (UN)I=YUWN",              // U 2
    " (UN)=AHN",                // U 3
    " (UPON)=AXPAON",           // U 4
    "@(UR)#=UH4R",              // U 5
    "(UR)#=YUH4R",              // U 6
    "(UR)=ER",                  // U 7
    "(U)^ =AH",                 // U 8
    "(U)^^=AH5",                // U 9
    "(UY)=AY5",                 // U 10
    " G(U)#=",                  // U 11
    "G(U)%=",                   // U 12
    "G(U)#=W",                  // U 13
    "#N(U)=YUW",                // U 14
    "@(U)=UW",                  // U 15
    "(U)=YUW",                  // U 16
};

constexpr std::string_view GroupV[] = {  // 3 rules
    " (V) =VIY4",               // V 1
    "(VIEW)=VYUW5",             // V 2
    "(V)=V",                    // V 3
};

constexpr std::string_view GroupW[] = {  // 21 rules
    " (W) =DAH4BULYUW",         // W 1
    " (WERE)=WER",              // W 2
    "(WA)SH=WAA",               // W 3
    "(WA)ST=WEY",               // W 4
    "(WA)S=WAH",                // W 5
    "(WA)T=WAA",                // W 6
    "(WHERE)=WHEHR",            // W 7
    "(WHAT)=WHAH4T",            // W 8
    "(WHOL)=/HOWL",             // W 9
    "(WHO)=/HUW",               // W 10
    "(WH)=WH",                  // W 11
    "(WAR)#=WEHR",              // W 12
    "(WAR)=WAOR",               // W 13
    "(WOR)^=WER",               // W 14
    "(WR)=R",                   // W 15
    "(WOM)A=WUHM",              // W 16
    "(WOM)E=WIHM",              // W 17
    "(WEA)R=WEH",               // W 18
    "(WANT)=WAA5NT",            // W 19
    "ANS(WER)=ER",              // W 20
    "(W)=W",                    // W 21
};

constexpr std::string_view GroupX[] = {  // 3 rules
    " (X) =EH4KS",              // X 1
    " (X)=Z",                   // X 2
    "(X)=KS",                   // X 3
};

constexpr std::string_view GroupY[] = {  // 15 rules
    " (Y) =WAY4",               // Y 1
    "(YOUNG)=YAHNX",            // Y 2
    " (YOUR)=YOHR",             // Y 3
    " (YOU)=YUW",               // Y 4
    " (YES)=YEHS",              // Y 5
    " (Y)=Y",                   // Y 6
    "F(Y)=AY",                  // Y 7
    "PS(YCH)=AYK",              // Y 8
    "#:^(Y)=IY",                // Y 9
    "#:^(Y)I=IY",               // Y 10
    " :(Y) =AY",                // Y 11
    " :(Y)#=AY",                // Y 12
    " :(Y)^+:#=IH",             // Y 13
    " :(Y)^#=AY",               // Y 14
    "(Y)=IH",                   // Y 15
};

constexpr std::string_view GroupZ[] = {  // 2 rules
    " (Z) =ZIY4",               // Z 1
    "(Z)=Z",                    // Z 2
};

constexpr std::string_view SymbolGroup[] = {  // dummy rule and 40 rules
    "(A)=",                     // symbol 1: opens the group, never tried
    "(!)=.",                    // symbol 2
    "(\") =-AH5NKWOWT-",        // symbol 3
    "(\")=KWOW4T-",             // symbol 4
    "(#)= NAH4MBER",            // symbol 5
    "($)= DAA4LER",             // symbol 6
    "(%)= PERSEH4NT",           // symbol 7
    "(&)= AEND",                // symbol 8
    "(')=",                     // symbol 9
    "(*)= AE4STERIHSK",         // symbol 10
    "(+)= PLAH4S",              // symbol 11
    "(,)=,",                    // symbol 12
    " (-) =-",                  // symbol 13
    "(-)=",                     // symbol 14
    "(.)= POYNT",               // symbol 15
    "(/)= SLAE4SH",             // symbol 16
    "(0)= ZIY4ROW",             // symbol 17
    " (1ST)=FER4ST",            // symbol 18
    " (10TH)=TEH4NTH",          // symbol 19
    "(1)= WAH4N",               // symbol 20
    " (2ND)=SEH4KUND",          // symbol 21
    "(2)= TUW4",                // symbol 22
    " (3RD)=THER4D",            // symbol 23
    "(3)= THRIY4",              // symbol 24
    "(4)= FOH4R",               // symbol 25
    " (5TH)=FIH4FTH",           // symbol 26
    "(5)= FAY4V",               // symbol 27
    " (64) =SIH4KSTIY FOHR",    // symbol 28
    "(6)= SIH4KS",              // symbol 29
    "(7)= SEH4VUN",             // symbol 30
    " (8TH)=EY4TH",             // symbol 31
    "(8)= EY4T",                // symbol 32
    "(9)= NAY4N",               // symbol 33
    "(:)=.",                    // symbol 34
    "(;)=.",                    // symbol 35
    "(<)= LEH4S DHAEN",         // symbol 36
    "(=)= IY4KWULZ",            // symbol 37
    "(>)= GREY4TER DHAEN",      // symbol 38
    "(?)=?",                    // symbol 39
    "(@)= AE6T",                // symbol 40
    "(^)= KAE4RIXT",            // symbol 41
};
// clang-format on

using RuleGroup = std::span<const std::string_view>;

constexpr RuleGroup LetterGroups[26] = {
    GroupA, GroupB, GroupC, GroupD, GroupE, GroupF, GroupG, GroupH, GroupI,
    GroupJ, GroupK, GroupL, GroupM, GroupN, GroupO, GroupP, GroupQ, GroupR,
    GroupS, GroupT, GroupU, GroupV, GroupW, GroupX, GroupY, GroupZ,
};

constexpr size_t ExpectedGroupSizes[26] = {39, 8,  17, 14, 39, 6,  13, 7,  35, 2,  3, 7,  8,
                                           11, 59, 10, 4,  4,  25, 32, 16, 3,  21, 3, 15, 2};

constexpr bool groupSizesAreExpected() {
  for (size_t g = 0; g < 26; ++g) {
    if (LetterGroups[g].size() != ExpectedGroupSizes[g]) return false;
  }
  return true;
}
static_assert(groupSizesAreExpected(), "the letter groups hold 403 rules in all");
static_assert(std::size(SymbolGroup) == 1 + 40, "the symbol group: dummy rule and 40 rules");

// Left context, "(", letters, ")", right context, "=", output; no other parentheses, no other
// "=" but a letter "=", nothing of bit 7 (it marks the stored rule's end).
constexpr bool isWellFormed(std::string_view rule) {
  const size_t open = rule.find('(');
  if (open == std::string_view::npos) return false;
  const size_t close = rule.find(')', open + 1);
  if (close == std::string_view::npos || close == open + 1) return false;
  const size_t equals = rule.find('=', close + 1);
  if (equals == std::string_view::npos) return false;
  for (size_t k = 0; k < rule.size(); ++k) {
    const char c = rule[k];
    if (static_cast<uint8_t>(c) >= LastRuleByte) return false;
    if ((c == '(' && k != open) || (c == ')' && k != close)) return false;
    if (c == '=' && k != equals && (k < open || k > close)) return false;
  }
  return true;
}

constexpr bool lettersBeginWith(std::string_view rule, char letter) {
  return rule[rule.find('(') + 1] == letter;
}

// The closing rule of a letter group: its letter alone, no context.
constexpr bool closesGroup(std::string_view rule, char letter) {
  return rule.size() >= 4 && rule[0] == '(' && rule[1] == letter && rule[2] == ')' &&
         rule[3] == '=';
}

constexpr bool letterGroupsAreSound() {
  for (size_t g = 0; g < 26; ++g) {
    const char letter = static_cast<char>('A' + g);
    for (std::string_view rule : LetterGroups[g]) {
      if (!isWellFormed(rule) || !lettersBeginWith(rule, letter)) return false;
    }
    if (!closesGroup(LetterGroups[g].back(), letter)) return false;
  }
  return true;
}
static_assert(letterGroupsAreSound(),
              "the engine needs well-formed rules that begin with the group's letter and a "
              "closing rule for the letter alone in every group");

constexpr bool symbolGroupIsSound() {
  for (std::string_view rule : SymbolGroup) {
    if (!isWellFormed(rule)) return false;
  }
  return true;
}
static_assert(symbolGroupIsSound(), "the engine needs well-formed symbol rules");

constexpr size_t storedSize(RuleGroup group) {
  size_t size = 0;
  for (std::string_view rule : group) size += rule.size();
  return size;
}

constexpr size_t letterRulesLength() {
  size_t size = 0;
  for (RuleGroup group : LetterGroups) size += 2 + storedSize(group);
  return size;
}

// Copies the rule and sets bit 7 on its last byte.
template <size_t N>
constexpr void storeRule(std::array<uint8_t, N>& out, size_t& at, std::string_view rule) {
  for (size_t k = 0; k < rule.size(); ++k) {
    const uint8_t lastBit = k + 1 == rule.size() ? LastRuleByte : 0;
    out[at++] = static_cast<uint8_t>(static_cast<uint8_t>(rule[k]) | lastBit);
  }
}

struct StoredLetterRules {
  std::array<uint8_t, letterRulesLength()> bytes{};
  std::array<uint16_t, 26> groupStart{};
};

constexpr StoredLetterRules storeLetterRules() {
  StoredLetterRules stored;
  size_t at = 0;
  for (size_t g = 0; g < 26; ++g) {
    stored.groupStart[g] = static_cast<uint16_t>(at);
    stored.bytes[at++] = GroupMarker;
    stored.bytes[at++] = static_cast<uint8_t>(('A' + g) | LastRuleByte);
    for (std::string_view rule : LetterGroups[g]) storeRule(stored.bytes, at, rule);
  }
  return stored;
}

constexpr std::array<uint8_t, storedSize(SymbolGroup)> storeSymbolRules() {
  std::array<uint8_t, storedSize(SymbolGroup)> bytes{};
  size_t at = 0;
  for (std::string_view rule : SymbolGroup) storeRule(bytes, at, rule);
  return bytes;
}

constexpr StoredLetterRules StoredLetters = storeLetterRules();
constexpr std::array<uint8_t, storedSize(SymbolGroup)> StoredSymbols = storeSymbolRules();
static_assert(StoredLetters.bytes.size() <= 0xFFFF, "group starts are 16-bit positions");

}  // namespace

const uint8_t* const letterRules = StoredLetters.bytes.data();
const size_t letterRulesSize = StoredLetters.bytes.size();
const uint8_t* const symbolRules = StoredSymbols.data();
const size_t symbolRulesSize = StoredSymbols.size();
const std::array<uint16_t, 26> letterGroupStart = StoredLetters.groupStart;

}  // namespace lofivox
