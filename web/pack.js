// Makes the package's files from the linked engines: each engine's JavaScript with its
// WebAssembly embedded (gzip, then base64, so that a script opened from a local folder needs no
// fetch), as a classic script and as an ES module, both with the API of web/api.js; the table
// file as a script; the TypeScript declarations. Run by web/CMakeLists.txt:
//   node web/pack.js ENGINE_DIR DIST_DIR VERSION
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const [engineDir, dist, version] = process.argv.slice(2);
if (!engineDir || !dist || !version) {
  console.error('usage: node web/pack.js ENGINE_DIR DIST_DIR VERSION');
  process.exit(2);
}
const api = fs.readFileSync(path.join(__dirname, 'api.js'), 'utf8');
const header = (what) => `// lofivox ${version}: ${what}. Built from the lofivox sources (web/).\n`;

// gzip at its best, then base64: the bytes as a JavaScript string literal.
function packed(file) {
  const bytes = fs.readFileSync(path.join(engineDir, file));
  return JSON.stringify(zlib.gzipSync(bytes, { level: 9 }).toString('base64'));
}

// An engine's JavaScript, its module factory returned; the names of other module systems are
// hidden from it, so that it exports nothing of its own.
function engine(name, exportName) {
  const glue = fs.readFileSync(path.join(engineDir, `${name}.js`), 'utf8');
  return `(function (module, exports, define) {\n${glue}\nreturn ${exportName};\n})()`;
}

function write(name, text) {
  fs.writeFileSync(path.join(dist, name), text);
}

fs.mkdirSync(dist, { recursive: true });
const classic = { create: engine('lofivox', 'createLofivox'), wasm: packed('lofivox.wasm') };
const clear = { create: engine('lofivox-clear', 'createLofivoxClear'), wasm: packed('lofivox-clear.wasm') };
const part = (p) => `{ create: ${p.create}, wasm: ${p.wasm} }`;

write('lofivox.js', `${header('English text to speech, a classic script that defines lofivox')}` +
  `(function (root) {\nconst ClassicEngine = ${part(classic)};\n${api}\n` +
  `root.lofivox = makeLofivox(ClassicEngine, classicScripts(), ${JSON.stringify(version)});\n` +
  `})(globalThis);\n`);
write('lofivox.mjs', `${header('English text to speech, an ES module')}` +
  `const ClassicEngine = ${part(classic)};\n${api}\n` +
  `const lofivox = makeLofivox(ClassicEngine, {\n` +
  `  clear: () => import('./lofivox-clear.mjs').then((m) => m.default),\n` +
  `  tables: () => import('./lofivox-tables.js').then((m) => m.default || globalThis.lofivoxTables),\n` +
  `}, ${JSON.stringify(version)});\n` +
  `export const { speak, phonemes, ipa, voices, prepare, phonemeInventory, version } = lofivox;\n` +
  `export const LofivoxError = lofivox.LofivoxError;\n` +
  `export default lofivox;\n`);
write('lofivox-clear.js', `${header('the clear voice\'s engine, loaded by lofivox.js when that voice is first asked for')}` +
  `globalThis.lofivoxClearEngine = ${part(clear)};\n`);
write('lofivox-clear.mjs', `${header('the clear voice\'s engine, loaded by lofivox.mjs when that voice is first asked for')}` +
  `export default ${part(clear)};\n`);
write('lofivox-tables.js', `${header('the pronouncing dictionary\'s and the tagger\'s tables, loaded the first time English is read')}` +
  `(function (root, tables) {\n` +
  `  if (typeof module === 'object' && module && module.exports) module.exports = tables;\n` +
  `  else root.lofivoxTables = tables;\n` +
  `})(globalThis, ${packed('lofivox-tables.bin')});\n`);
fs.copyFileSync(path.join(__dirname, 'lofivox.d.ts'), path.join(dist, 'lofivox.d.ts'));
// The tables' sources' licences, beside the tables made from them.
for (const licence of ['dictionary/LICENSE-cmudict.txt', 'tagger/LICENSE-poslex.txt']) {
  fs.copyFileSync(path.join(__dirname, '..', licence), path.join(dist, path.basename(licence)));
}
