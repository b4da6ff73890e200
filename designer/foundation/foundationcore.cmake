# The parts of the designer foundation that need no widgets: program folder and clock, run log
# and crash dumps, frame hit classification, the theme palette and its embedded resources.
# Included by this folder and, in builds without widgets, by the foundation tests.
if(NOT TARGET tarn_foundation_core)
  set(_fdir ${CMAKE_CURRENT_LIST_DIR})
  set(_rdir ${_fdir}/../resources)
  add_library(tarn_foundation_core STATIC
    ${_fdir}/programenvironment.cpp ${_fdir}/programenvironment.h
    ${_fdir}/crashhandler.cpp ${_fdir}/crashhandler.h
    ${_fdir}/framehittest.cpp ${_fdir}/framehittest.h
    ${_fdir}/designerpalette.cpp ${_fdir}/designerpalette.h
    ${_fdir}/canvascolors.h ${_fdir}/themeaware.h)
  target_include_directories(tarn_foundation_core PUBLIC ${_fdir})
  target_link_libraries(tarn_foundation_core PUBLIC Qt6::Core Qt6::Gui)
  file(GLOB _icons ${_rdir}/img/themes/fontawesome/*.svg)
  qt_add_resources(tarn_foundation_core "foundation_resources"
    PREFIX "/"
    BASE ${_rdir}
    FILES
      ${_rdir}/themes/theme-light.json
      ${_rdir}/themes/theme-dark.json
      ${_rdir}/themes/qss/common.qss
      ${_rdir}/FenTarnlogotransparent.svg
      ${_icons})
endif()
