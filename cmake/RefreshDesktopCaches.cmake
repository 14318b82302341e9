# Refreshes the caches that desktops read under one data folder (ZV_DATA_DIR,
# e.g. ~/.local/share): the MIME database, the desktop entries' MIME index and
# an existing hicolor icon cache. Included by the install step and by
# Uninstall.cmake. A staged install (DESTDIR) is left to the packaging, and a
# missing tool only costs a note: the files are in place either way.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()

function(zv_refresh tool folder)
  if(NOT IS_DIRECTORY "${folder}")
    return()
  endif()
  find_program(_zv_tool ${tool} NO_CACHE)
  if(NOT _zv_tool)
    message(STATUS "${tool} not found: run `${tool} ${ARGN} ${folder}` once it is installed")
    return()
  endif()
  execute_process(COMMAND "${_zv_tool}" ${ARGN} "${folder}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(WARNING "${tool} ${folder} failed (${_rc})")
  endif()
endfunction()

zv_refresh(update-mime-database "${ZV_DATA_DIR}/mime")
zv_refresh(update-desktop-database "${ZV_DATA_DIR}/applications" -q)
# GTK trusts an icon cache over the folder, so a cache that exists must learn
# the new icon; none is made where there was none.
if(EXISTS "${ZV_DATA_DIR}/icons/hicolor/icon-theme.cache")
  zv_refresh(gtk-update-icon-cache "${ZV_DATA_DIR}/icons/hicolor" -q -t -f)
endif()
