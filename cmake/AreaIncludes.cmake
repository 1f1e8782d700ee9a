# The layering check: an area folder includes no other area's header, and the folders below the areas
# (app/, data/, platform/, tools/) include none at all, their tests included. An area's own tests/
# may drive other areas' windows; app/main.cpp is the one place that registers every area.
#
# As a module: include(cmake/AreaIncludes.cmake), then vestaro_check_area_includes(<root>) stops the
# configuration with one line per include found. As a script: cmake -DROOT=<root> -P AreaIncludes.cmake
# prints the same lines and exits with an error when there are any.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)
endif()

set(VESTARO_AREAS ledger flows budget statements agenda phonebook letters maintenance)
set(VESTARO_BELOW_AREAS app data platform tools)

# vestaro_area_includes(ROOT OUT)
# OUT: the forbidden includes under ROOT, each "<file>: #include "<header>" (<why>)", in path order.
function(vestaro_area_includes root out)
  set(found)
  list(JOIN VESTARO_AREAS "|" areas)
  foreach(folder IN LISTS VESTARO_AREAS VESTARO_BELOW_AREAS)
    if(NOT IS_DIRECTORY ${root}/${folder})
      continue()
    endif()
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/${folder}/*.cpp ${root}/${folder}/*.h)
    list(SORT files)
    foreach(file IN LISTS files)
      if(folder IN_LIST VESTARO_AREAS AND file MATCHES "^${folder}/tests/")
        continue()
      endif()
      if(file STREQUAL "app/main.cpp")
        continue()
      endif()
      file(STRINGS ${root}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${areas})/")
      foreach(line IN LISTS lines)
        string(REGEX MATCH "[\"<]((${areas})/[^\">]*)" header "${line}")
        set(header ${CMAKE_MATCH_1})
        set(area ${CMAKE_MATCH_2})
        if(area STREQUAL folder)
          continue()
        endif()
        if(folder IN_LIST VESTARO_AREAS)
          set(why "an area includes no other area")
        else()
          set(why "${folder}/ includes no area")
        endif()
        list(APPEND found "${file}: #include \"${header}\" (${why})")
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(vestaro_check_area_includes root)
  vestaro_area_includes(${root} found)
  if(found)
    list(JOIN found "\n  " lines)
    message(FATAL_ERROR "Includes across the areas:\n  ${lines}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  vestaro_check_area_includes(${ROOT})
endif()
