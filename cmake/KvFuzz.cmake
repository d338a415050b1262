# Fuzz targets, by convention: every <Name>Fuzz.cpp in a folder under fuzz/ is one target
# that defines LLVMFuzzerTestOneInput (and, when it needs one, LLVMFuzzerInitialize), and
# its seed corpus is the folder seeds/<Name>/ beside it.
#
# kv_fuzz_targets(DIR <folder under fuzz/> LIBS <targets...>)
#
# In the fuzz build (KV_FUZZ, the fuzz preset) each target is a libFuzzer program,
# <build>/fuzz/<DIR>/<Name>Fuzz. In the other builds the same source is linked with the
# seed runner (fuzz/support/SeedMain.cpp) and becomes the CTest test Fuzz.<DIR>.<Name>,
# which feeds the target every seed file once under that build's sanitizers.

set(KV_FUZZ_ROOT ${PROJECT_SOURCE_DIR}/fuzz)

function(kv_fuzz_targets)
  cmake_parse_arguments(F "" "DIR" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${KV_FUZZ_ROOT}/${F_DIR}/*Fuzz.cpp)
  string(REPLACE "/" "_" tag ${F_DIR})
  string(REPLACE "/" "." test_prefix ${F_DIR})
  foreach(source IN LISTS sources)
    get_filename_component(file ${source} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" name ${file})
    set(target kv_fuzz_${tag}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${F_LIBS} kv_fuzz_support)
    set_target_properties(${target} PROPERTIES
      OUTPUT_NAME ${file}
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/${F_DIR})
    if(KV_FUZZ)
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
      target_link_libraries(${target} PRIVATE kv_fuzz_seed_main)
      add_test(NAME Fuzz.${test_prefix}.${name}
        COMMAND ${target} ${KV_FUZZ_ROOT}/${F_DIR}/seeds/${name})
    endif()
  endforeach()
endfunction()
