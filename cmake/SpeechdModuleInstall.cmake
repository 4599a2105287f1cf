# Install-time placement of sd_lofivox and its configurations where speech-dispatcher looks,
# decided from the prefix given to `cmake --install` (not the one configured). Included by
# the install rules of programs/sd_lofivox and, for the closing message, of the top folder.
# Tested by tests/speechd_install_test.sh.
#
#   prefix                 module                                      configurations
#   /usr                   /usr/lib/speech-dispatcher-modules          /etc/speech-dispatcher/modules
#   $HOME/.local           ~/.local/libexec/speech-dispatcher-modules  ~/.config/speech-dispatcher/modules
#   elsewhere under $HOME  <prefix>/libexec/speech-dispatcher-modules  <prefix>/etc/speech-dispatcher/modules
#   any other              <prefix>/lib/speech-dispatcher-modules      <prefix>/etc/speech-dispatcher/modules
#
# The server finds the first two by itself; for the others the last message gives the one
# AddModule line that names both. A staged install (DESTDIR) is a package's: only /usr is
# found, and nothing is written under the home folder.

# Sets SD_MODULE_DIR, SD_CONFIG_DIR (without DESTDIR) and SD_FOUND (the server looks there).
function(lofivox_speechd_places sysconfdir)
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "/+$" "" prefix "${prefix}")
  set(home "$ENV{HOME}")
  string(REGEX REPLACE "/+$" "" home "${home}")
  set(staged FALSE)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    set(staged TRUE)
  endif()
  set(under_home FALSE)
  if(NOT staged AND NOT home STREQUAL "" AND NOT home STREQUAL "/")
    string(FIND "${prefix}/" "${home}/" at)
    if(at EQUAL 0)
      set(under_home TRUE)
    endif()
  endif()
  if(IS_ABSOLUTE "${sysconfdir}")
    set(etc "${sysconfdir}")
  else()
    set(etc "${prefix}/${sysconfdir}")
  endif()

  if(prefix STREQUAL "/usr")
    set(module_dir "/usr/lib/speech-dispatcher-modules")
    if(NOT IS_ABSOLUTE "${sysconfdir}")
      set(etc "/etc")
    endif()
    set(config_dir "${etc}/speech-dispatcher/modules")
    set(found TRUE)
  elseif(under_home AND prefix STREQUAL "${home}/.local")
    set(module_dir "${prefix}/libexec/speech-dispatcher-modules")
    set(config_home "$ENV{XDG_CONFIG_HOME}")
    if(config_home STREQUAL "")
      set(config_home "${home}/.config")
    endif()
    set(config_dir "${config_home}/speech-dispatcher/modules")
    set(found TRUE)
  elseif(under_home)
    set(module_dir "${prefix}/libexec/speech-dispatcher-modules")
    set(config_dir "${etc}/speech-dispatcher/modules")
    set(found FALSE)
  else()
    set(module_dir "${prefix}/lib/speech-dispatcher-modules")
    set(config_dir "${etc}/speech-dispatcher/modules")
    set(found FALSE)
  endif()
  set(SD_MODULE_DIR "${module_dir}" PARENT_SCOPE)
  set(SD_CONFIG_DIR "${config_dir}" PARENT_SCOPE)
  set(SD_FOUND ${found} PARENT_SCOPE)
  set(SD_USER_LOCAL FALSE PARENT_SCOPE)
  if(under_home AND prefix STREQUAL "${home}/.local")
    set(SD_USER_LOCAL TRUE PARENT_SCOPE)
  endif()
endfunction()

# Installs the module and its configuration files. An edited lofivox.conf is kept: the new
# one goes beside it as lofivox.conf.new.
function(lofivox_speechd_install binary sysconfdir)
  lofivox_speechd_places("${sysconfdir}")
  # file(INSTALL) puts DESTDIR before an absolute destination itself.
  set(to "$ENV{DESTDIR}")
  file(INSTALL "${binary}" DESTINATION "${SD_MODULE_DIR}" USE_SOURCE_PERMISSIONS)
  foreach(config IN LISTS ARGN)
    get_filename_component(name "${config}" NAME)
    set(target "${to}${SD_CONFIG_DIR}/${name}")
    if(name STREQUAL "lofivox.conf" AND EXISTS "${target}")
      file(SHA256 "${config}" new_sum)
      file(SHA256 "${target}" old_sum)
      if(NOT new_sum STREQUAL old_sum)
        message(STATUS "Kept: ${target} (the shipped one is ${name}.new beside it)")
        file(INSTALL "${config}" DESTINATION "${SD_CONFIG_DIR}" RENAME "${name}.new")
        continue()
      endif()
    endif()
    file(INSTALL "${config}" DESTINATION "${SD_CONFIG_DIR}")
  endforeach()
  if(SD_USER_LOCAL)
    # The server reads its user's module folder only when this one exists, which a fresh
    # account may lack.
    file(MAKE_DIRECTORY "$ENV{HOME}/.local/share")
  endif()
endfunction()

# The install's last lines: where the module went and, where the server does not look by
# itself, the line that makes it.
function(lofivox_speechd_message sysconfdir)
  lofivox_speechd_places("${sysconfdir}")
  if(SD_FOUND)
    message(STATUS "speech-dispatcher finds sd_lofivox in ${SD_MODULE_DIR} after a restart "
                   "of the server (spd-say -O lists lofivox)")
  else()
    message(STATUS "speech-dispatcher does not look in ${SD_MODULE_DIR}; add this line to "
                   "speechd.conf (no other AddModule line: list every module you want):")
    message(STATUS "AddModule \"lofivox\" \"${SD_MODULE_DIR}/sd_lofivox\" "
                   "\"${SD_CONFIG_DIR}/lofivox.conf\"")
  endif()
endfunction()
