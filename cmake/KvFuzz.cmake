# Fuzz targets, by convention: every <Name>Fuzz.cpp in a folder under fuzz/ is one target
# that defines LLVMFuzzerTestOneInput (and, when it needs one, LLVMFuzzerInitialize), and
# its seed corpus is the folder seeds/<Name>/ beside it.
#
# kv_fuzz_targets(DIR <folder under fuzz/> LIBS <targets...>)
#
# In the fuzz build (KV_FUZZ, the fuzz preset) each target is a libFuzzer program,
# <build>/fuzz/<DIR>/<Name>Fuzz, and the CTest test Fuzz.<DIR>.<Name> runs it once over
# each of its seed files (ctest --preset fuzz). In the other builds the folder's sources are linked into
# one seed runner (fuzz/support/SeedMain.cpp), <build>/fuzz/<DIR>/kv_fuzz_seeds_<dir>, and
# each target becomes the CTest test Fuzz.<DIR>.<Name>, which feeds the target every seed
# file once under that build's sanitizers.

set(KV_FUZZ_ROOT ${PROJECT_SOURCE_DIR}/fuzz)

function(kv_fuzz_targets)
  cmake_parse_arguments(F "" "DIR" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${KV_FUZZ_ROOT}/${F_DIR}/*Fuzz.cpp)
  string(REPLACE "/" "_" tag ${F_DIR})
  string(REPLACE "/" "." test_prefix ${F_DIR})
  if(KV_FUZZ)
    foreach(source IN LISTS sources)
      get_filename_component(file ${source} NAME_WE)
      string(REGEX REPLACE "Fuzz$" "" name ${file})
      set(target kv_fuzz_${tag}_${name})
      add_executable(${target} ${source})
      target_link_libraries(${target} PRIVATE ${F_LIBS} kv_fuzz_support)
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
      set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${file}
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/${F_DIR})
      # Given files, libFuzzer runs each once and stops; given none it would fuzz without
      # end, so a target without seeds fails here as its seed test does elsewhere.
      set(seed_dir ${KV_FUZZ_ROOT}/${F_DIR}/seeds/${name})
      file(GLOB seeds LIST_DIRECTORIES false CONFIGURE_DEPENDS ${seed_dir}/*)
      if(seeds)
        add_test(NAME Fuzz.${test_prefix}.${name} COMMAND ${target} ${seeds})
      else()
        add_test(NAME Fuzz.${test_prefix}.${name}
          COMMAND sh -c "echo 'no seed files in ${seed_dir}' >&2; exit 1")
      endif()
    endforeach()
    return()
  endif()

  # Outside the fuzz build the folder's targets share one seed runner, linked once: each
  # target's entry points get names of their own (by the preprocessor, so the source stays
  # a plain fuzz target), and the runner's first argument picks the target.
  set(target kv_fuzz_seeds_${tag})
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${target}_targets.cpp)
  set(declarations "")
  set(entries "")
  foreach(source IN LISTS sources)
    get_filename_component(file ${source} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" name ${file})
    set_source_files_properties(${source} PROPERTIES
      COMPILE_DEFINITIONS "LLVMFuzzerTestOneInput=KvFuzzRun_${name};LLVMFuzzerInitialize=KvFuzzInit_${name}")
    string(APPEND declarations
      "extern \"C\" int KvFuzzRun_${name}(const std::uint8_t*, std::size_t);\n"
      "extern \"C\" __attribute__((weak)) int KvFuzzInit_${name}(int*, char***);\n")
    string(APPEND entries "    {\"${name}\", KvFuzzRun_${name}, KvFuzzInit_${name}},\n")
    add_test(NAME Fuzz.${test_prefix}.${name}
      COMMAND ${target} ${name} ${KV_FUZZ_ROOT}/${F_DIR}/seeds/${name})
  endforeach()
  string(CONCAT content
    "// The fuzz targets of ${F_DIR}, made by cmake/KvFuzz.cmake.\n"
    "#include \"SeedTargets.h\"\n\n"
    "${declarations}\n"
    "const KvFuzzTarget kKvFuzzTargets[] = {\n${entries}    {nullptr, nullptr, nullptr},\n};\n")
  file(GENERATE OUTPUT ${table} CONTENT "${content}")
  add_executable(${target} ${sources} ${table})
  target_link_libraries(${target} PRIVATE ${F_LIBS} kv_fuzz_support kv_fuzz_seed_main)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/${F_DIR})
  # Each source renames its entry points (above), so they cannot be batched; the common
  # headers still are read once.
  kv_precompile_common(${target})
endfunction()
