# The program's resources: icon and logo for Qt, and on Windows the icon and version resource.
set(ZANDREL_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/zandrel.qrc)
if(WIN32)
  list(APPEND ZANDREL_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/zandrel.rc)
endif()
