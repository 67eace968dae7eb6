# Tests of the Java binding. They run with the JDK pinned in
# cmake/ScandorJava.cmake; adding a test needs no change here.
#
# 1. Embedded JVM (GoogleTest). Every *Test.cpp below tests/LibRecognizer,
#    tests/LibCameraUtils or tests/platform/android is one program with one JVM
#    (support/Jvm.h): the binding's Java classes and the JUnit classes' jar on
#    its class path, run with -Xcheck:jni, libScandor.so loaded into it by
#    com.vorzent.testing.NativeLibrary (so that natives called from Java
#    resolve), and the program and Java share one library instance. Derive fixtures from scandor::test::JniTest and call
#    the exports directly with Jvm::env() (the only way to pass a JNI boolean
#    other than 0 and 1); support/JniCallCounter.h counts and fails JNI
#    lookups; FatalError and exit(-1) paths are death tests (threadsafe style,
#    set by support/JvmTestMain.cpp). A "WARNING in native method" from the
#    JVM fails the program. They also run in the ASan+UBSan build, not under
#    ThreadSanitizer (the JVM cannot run under it).
#
# 2. JUnit 5. Every class below java/test is compiled against scandor.jar and
#    JUnit; the ctest entry JavaBindingTest runs all of them through JUnit's
#    console launcher with -Xcheck:jni. A failed test, no test at all or a
#    "WARNING in native method" line fails it. Test classes load the library
#    with com.vorzent.testing.NativeLibrary.load() in a @BeforeAll.

set(SCANDOR_JVM_TEST_DIRS "^(LibRecognizer|LibCameraUtils|platform/android)/")
set(SCANDOR_JNI_WARNING "WARNING in native method")

if(SCANDOR_TSAN)
  return()
endif()

# JUnit 5 through Debian's console launcher.
set(SCANDOR_JUNIT_JAR /usr/share/java/junit-platform-console-standalone.jar)
if(NOT EXISTS ${SCANDOR_JUNIT_JAR})
  message(FATAL_ERROR "${SCANDOR_JUNIT_JAR} is missing; run scripts/setup.sh (junit5)")
endif()
file(GLOB_RECURSE SCANDOR_JAVA_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/java/test/*.java)
add_jar(scandor_java_tests
  SOURCES ${SCANDOR_JAVA_TEST_SOURCES}
  INCLUDE_JARS scandor_java ${SCANDOR_JUNIT_JAR}
  OUTPUT_NAME scandor-tests)
get_target_property(SCANDOR_JAVA_TESTS_JAR scandor_java_tests JAR_FILE)

# Embedded JVM programs.
add_library(scandor_jvm_test_support STATIC
  support/Jvm.cpp support/JniCallCounter.cpp support/JniCameraFrames.cpp support/ForgedBitmap.cpp
  support/JvmTestMain.cpp)
target_include_directories(scandor_jvm_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(scandor_jvm_test_support PUBLIC scandor_test_support JNI::JVM)
target_compile_definitions(scandor_jvm_test_support PRIVATE
  SCANDOR_JAVA_CLASS_PATH="${SCANDOR_JAVA_JAR}:${SCANDOR_JAVA_TESTS_JAR}"
  SCANDOR_LIBRARY_PATH="$<TARGET_FILE:Scandor>")
add_dependencies(scandor_jvm_test_support scandor_java scandor_java_tests)
scandor_our_code(scandor_jvm_test_support)

set(SCANDOR_JVM_SANITIZER_DEFAULTS "")
if(SCANDOR_SANITIZE)
  # The JVM uses SEGV itself and keeps allocations LeakSanitizer would report;
  # our own leaks are caught by the programs without a JVM.
  add_library(scandor_jvm_sanitizer_defaults OBJECT ${CMAKE_SOURCE_DIR}/tests/sanitizer/SanitizerDefaults.cpp)
  target_compile_definitions(scandor_jvm_sanitizer_defaults PRIVATE SCANDOR_JVM_TEST=1
    SCANDOR_UBSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/scripts/sanitizers/ubsan.supp")
  set(SCANDOR_JVM_SANITIZER_DEFAULTS $<TARGET_OBJECTS:scandor_jvm_sanitizer_defaults>)
endif()

set(jvm_test_files ${SCANDOR_TEST_FILES})
list(FILTER jvm_test_files INCLUDE REGEX "${SCANDOR_JVM_TEST_DIRS}")
foreach(test_file ${jvm_test_files})
  get_filename_component(test_name ${test_file} NAME_WE)
  add_executable(${test_name} ${test_file} ${SCANDOR_JVM_SANITIZER_DEFAULTS})
  target_link_libraries(${test_name} PRIVATE scandor_jvm_test_support)
  scandor_our_code(${test_name})
  add_test(NAME ${test_name} COMMAND ${test_name} --gtest_brief=1)
  set_tests_properties(${test_name} PROPERTIES TIMEOUT 600 LABELS "unit;jvm"
    FAIL_REGULAR_EXPRESSION "${SCANDOR_JNI_WARNING}")
endforeach()


# Under AddressSanitizer the java launcher needs the shared sanitizer runtime
# preloaded, since libScandor.so then expects it from the program.
set(junit_environment "")
if(SCANDOR_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
                  OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(junit_environment
    "LD_PRELOAD=${asan_runtime}"
    "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:abort_on_error=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/scripts/sanitizers/ubsan.supp")
endif()

# Natives of the JUnit fixtures (com.vorzent.testing.Fixtures): recognitions
# and results the engine makes, outside the library itself.
add_library(scandor_jni_fixtures SHARED support/JniFixtures.cpp)
target_link_libraries(scandor_jni_fixtures PRIVATE Scandor scandor_test_support)
target_include_directories(scandor_jni_fixtures PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
scandor_our_code(scandor_jni_fixtures)
add_dependencies(scandor_java_tests scandor_jni_fixtures)

add_test(NAME JavaBindingTest
  COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Xmx256m
    -Dscandor.library=$<TARGET_FILE:Scandor>
    -Dscandor.fixtures=$<TARGET_FILE:scandor_jni_fixtures>
    -Dscandor.zint=${ZINT_EXECUTABLE}
    -jar ${SCANDOR_JUNIT_JAR}
    --class-path ${SCANDOR_JAVA_JAR}:${SCANDOR_JAVA_TESTS_JAR}
    --scan-class-path ${SCANDOR_JAVA_TESTS_JAR}
    --fail-if-no-tests --disable-banner --disable-ansi-colors --details=tree)
set_tests_properties(JavaBindingTest PROPERTIES TIMEOUT 600 LABELS "unit;jvm"
  FAIL_REGULAR_EXPRESSION "${SCANDOR_JNI_WARNING}"
  ENVIRONMENT "${junit_environment}")
add_dependencies(scandor_java_tests Scandor)
