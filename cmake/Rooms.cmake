# A room is a folder of src/ and one static library. Its sources are globbed, so new files
# need no CMake edit. A room links, privately, only the rooms it USES and what those use in
# turn; it may include their headers and its own, nothing else of ours: the build fails on
# any other include of src/, and on an SDL header outside a room marked SDL. With
# TW_CHECK_HEADERS every header of a room is also compiled on its own. Our own code also keeps
# clear of implicit narrowing and hidden virtual overloads.

option(TW_CHECK_HEADERS "Compile every header of src/ on its own" ON)
set(TW_ROOM_WARNINGS -Wconversion -Woverloaded-virtual)

# tw_room(target DIR folder [USES rooms...] [LIBS third-party...] [SDL] [EXCLUDE regex...])
function(tw_room target)
  cmake_parse_arguments(R "SDL" "DIR" "USES;LIBS;EXCLUDE" ${ARGN})
  set(root ${CMAKE_SOURCE_DIR}/src/${R_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
  foreach(ex ${R_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
    list(FILTER headers EXCLUDE REGEX "${ex}")
  endforeach()

  # Everything below this room: the rooms it uses and, through them, theirs.
  set(closure)
  set(allowed ${R_DIR})
  foreach(use ${R_USES})
    if(NOT TARGET ${use})
      message(FATAL_ERROR "room ${target} uses ${use}, which is not defined before it")
    endif()
    get_target_property(below ${use} TW_ROOM_CLOSURE)
    get_target_property(dirs ${use} TW_ROOM_ALLOWED)
    list(APPEND closure ${use} ${below})
    list(APPEND allowed ${dirs})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  list(REMOVE_DUPLICATES allowed)

  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${closure} ${R_LIBS})
  target_compile_options(${target} PRIVATE ${TW_ROOM_WARNINGS})
  set_target_properties(${target} PROPERTIES TW_ROOM_CLOSURE "${closure}"
                                             TW_ROOM_ALLOWED "${allowed}")

  # The include check runs again whenever a file of the room changes.
  set(stamp ${CMAKE_BINARY_DIR}/rooms/${target}.ok)
  set(settings ${CMAKE_BINARY_DIR}/rooms/${target}.cmake)
  file(WRITE ${settings}
    "set(ROOM \"${R_DIR}\")\nset(ALLOWED \"${allowed}\")\nset(SDL_ALLOWED ${R_SDL})\n"
    "set(SOURCE_ROOT \"${CMAKE_SOURCE_DIR}/src\")\nset(FILES \"${sources};${headers}\")\n")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckRoomIncludes.cmake
    DEPENDS ${sources} ${headers} ${settings} ${CMAKE_SOURCE_DIR}/cmake/CheckRoomIncludes.cmake
    COMMENT "Checking what src/${R_DIR} includes"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)

  if(TW_CHECK_HEADERS AND headers)
    set(alone)
    foreach(header ${headers})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${header})
      string(REGEX REPLACE "[/.]" "_" name ${rel})
      set(cpp ${CMAKE_BINARY_DIR}/headers_alone/${name}.cpp)
      if(NOT EXISTS ${cpp})
        file(WRITE ${cpp} "#include \"${rel}\"\n")
      endif()
      list(APPEND alone ${cpp})
    endforeach()
    add_library(${target}_headers OBJECT ${alone})
    target_link_libraries(${target}_headers PRIVATE ${target} ${closure} ${R_LIBS})
    target_compile_options(${target}_headers PRIVATE ${TW_ROOM_WARNINGS})
  endif()
endfunction()

# Links `target` privately with `rooms` and everything below them.
function(tw_link_rooms target)
  set(all)
  foreach(room ${ARGN})
    get_target_property(below ${room} TW_ROOM_CLOSURE)
    list(APPEND all ${room} ${below})
  endforeach()
  list(REMOVE_DUPLICATES all)
  target_link_libraries(${target} PRIVATE ${all})
endfunction()
