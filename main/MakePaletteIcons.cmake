# cmake -DEXE=<quillnote> -DFOLDER=<data folder>/palette-icons -DHOME_FOLDER=<scratch> -P MakePaletteIcons.cmake
# Has the editor just built draw its palette rows' icons, as a first start in
# an empty home folder would, into the data folder, where a first start with
# the same fonts and settings reads them instead of drawing them.  No display
# is needed (Qt's offscreen platform), nothing running is touched (the editor
# makes them without handing anything to one already running), and a failure
# only leaves first starts to draw the icons themselves: it never fails the build.
file(REMOVE_RECURSE "${HOME_FOLDER}")
file(MAKE_DIRECTORY "${HOME_FOLDER}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SESSION_MANAGER
    --unset=QN_DATA_DIR
    "HOME=${HOME_FOLDER}" "XDG_CONFIG_HOME=${HOME_FOLDER}/.config" "XDG_CACHE_HOME=${HOME_FOLDER}/.cache"
    "XDG_DATA_HOME=${HOME_FOLDER}/.local/share" "XDG_RUNTIME_DIR=${HOME_FOLDER}" QT_QPA_PLATFORM=offscreen
    ASAN_OPTIONS=detect_leaks=0
    "${EXE}" --make-palette-icons "${FOLDER}"
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(WARNING "The palette icons were not made (${rc}): first starts draw them.\n${err}")
endif()
file(REMOVE_RECURSE "${HOME_FOLDER}")
