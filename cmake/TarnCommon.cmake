# Shared compile settings and helpers for every target of the repository.

add_compile_options(-Wall -Wextra)

# lld links the large programs and the hundred test programs several times faster than the
# default linker, which made up a good part of a fresh build.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TARN_HAVE_LLD)
if(TARN_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(TARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TARN_TSAN)
  # -Wno-tsan: Asio's fences are reported as unsupported, its mutexes are what TSan follows.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  add_link_options(-fsanitize=thread)
endif()

# The default search order of find_package for GoogleTest on Debian.
if(TARN_BUILD_TESTS)
  find_package(GTest QUIET)
endif()

# tarn_add_gtest(name SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable registered with CTest as one test per executable, so a crash
# in any case fails the run visibly.
function(tarn_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# tarn_add_qtest(name SOURCES ... LIBS ... [GUI])
# A QtTest executable; GUI tests run on the offscreen platform and carry the label "gui".
function(tarn_add_qtest name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(T_GUI)
    set_tests_properties(${name} PROPERTIES LABELS "gui")
  endif()
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order.
function(tarn_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

if(TARN_FUZZ)
  # Instrument everything for coverage; only the fuzz programs link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_all)
endif()

# tarn_add_fuzzer(name SOURCES ... LIBS ...)
# A libFuzzer program built only in the fuzz configuration; scripts/fuzz.sh runs each one
# for a bounded time with the seed corpus in fuzz/corpus/<name>.
function(tarn_add_fuzzer name)
  if(NOT TARN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  add_dependencies(fuzz_all ${name})
endfunction()

# tarn_copy_beside_program(target base file...)
# Copies each file, named relative to base, to the same place below the program folder, where the
# designer reads its resources first; the ALL target builds the copies.
function(tarn_copy_beside_program target base)
  set(outputs)
  foreach(f ${ARGN})
    add_custom_command(OUTPUT ${TARN_PROGRAM_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${base}/${f} ${TARN_PROGRAM_DIR}/${f}
      DEPENDS ${base}/${f}
      COMMENT "Copying ${f} beside the program" VERBATIM)
    list(APPEND outputs ${TARN_PROGRAM_DIR}/${f})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

# tarn_copy_folder_beside_programs(target source name)
# Copies the folder source to ${TARN_PROGRAM_DIR}/name, where the designer looks for it, as the
# target `target` (built by default). The whole copy is redone when a file changes or the file
# list changes, so no removed file lingers there.
function(tarn_copy_folder_beside_programs target source name)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source}/*)
  list(SORT files)
  string(REPLACE ";" "\n" file_list "${files}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_files.txt CONTENT "${file_list}\n")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_folder.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TARN_PROGRAM_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${TARN_PROGRAM_DIR}/${name}
    # A folder's README is for its developers; projects take these folders to the device.
    COMMAND ${CMAKE_COMMAND} -E rm -f ${TARN_PROGRAM_DIR}/${name}/README.md
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${CMAKE_CURRENT_BINARY_DIR}/${name}_files.txt
    COMMENT "Copying ${name}/ to ${TARN_PROGRAM_DIR}/${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
