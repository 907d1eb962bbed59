# Qt6::Svg of the Windows libraries: Qt6Svg.dll, built by scripts/windows-sdk.
include(CMakeFindDependencyMacro)
find_dependency(Qt6Gui)
get_filename_component(_qt6svg_prefixo "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET Qt6::Svg)
  add_library(Qt6::Svg SHARED IMPORTED)
  set_target_properties(Qt6::Svg PROPERTIES
    IMPORTED_LOCATION "${_qt6svg_prefixo}/bin/Qt6Svg.dll"
    IMPORTED_IMPLIB "${_qt6svg_prefixo}/lib/libQt6Svg.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_qt6svg_prefixo}/include/QtSvg;${_qt6svg_prefixo}/include"
    INTERFACE_LINK_LIBRARIES "Qt6::Core;Qt6::Gui")
endif()
unset(_qt6svg_prefixo)
set(Qt6Svg_FOUND TRUE)
