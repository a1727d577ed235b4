# Libraries and tests are made from the files of their folder, so adding a file needs no edit here.

# brellow_library(NAME DIR LIBS...) : a static library from every .cpp/.h under DIR.
function(brellow_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${dir})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# brellow_tests(DIR LIBS...) : one test program per tst_*.cpp in DIR. Each runs in its own scratch
# working directory with the offscreen platform.
function(brellow_tests dir)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${dir})
    string(REPLACE "/" "_" prefix "${rel}")
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE Qt6::Test ${ARGN})
    if(TARGET brellow_testsupport)
      target_link_libraries(${target} PRIVATE brellow_testsupport)
    endif()
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${target}.work)
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${workdir})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BRELLOW_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      TIMEOUT 300)
  endforeach()
endfunction()
