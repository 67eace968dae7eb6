# The Java side of the JNI binding: our own versions of the Java classes that
# declare the library's natives or that native code calls, compiled into
# scandor.jar. javac also writes the C headers of every native
# (scandor_jni_headers); the exports include them, so a C definition whose
# types differ from the Java declaration does not compile.

# One JDK for the headers, the JUnit run and the embedded JVM of the tests:
# Debian's OpenJDK 17, whatever JAVA_HOME or PATH say (another JDK may be installed).
set(SCANDOR_JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64 CACHE PATH "JDK of the Java binding and its tests")
if(NOT IS_DIRECTORY ${SCANDOR_JAVA_HOME})
  message(FATAL_ERROR "No JDK in ${SCANDOR_JAVA_HOME}; run scripts/setup.sh (openjdk-17-jdk-headless)")
endif()
set(ENV{JAVA_HOME} ${SCANDOR_JAVA_HOME})
set(JAVA_HOME ${SCANDOR_JAVA_HOME})
find_program(Java_JAVA_EXECUTABLE java PATHS ${SCANDOR_JAVA_HOME}/bin NO_DEFAULT_PATH REQUIRED)
find_program(Java_JAVAC_EXECUTABLE javac PATHS ${SCANDOR_JAVA_HOME}/bin NO_DEFAULT_PATH REQUIRED)
find_program(Java_JAR_EXECUTABLE jar PATHS ${SCANDOR_JAVA_HOME}/bin NO_DEFAULT_PATH REQUIRED)
find_package(Java 17 REQUIRED COMPONENTS Runtime Development)
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)

set(CMAKE_JAVA_COMPILE_FLAGS --release 17 -encoding UTF-8 -Xlint:all -Werror)

file(GLOB_RECURSE SCANDOR_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/java/src/*.java)
add_jar(scandor_java
  SOURCES ${SCANDOR_JAVA_SOURCES}
  OUTPUT_NAME scandor
  GENERATE_NATIVE_HEADERS scandor_jni_headers DESTINATION ${CMAKE_BINARY_DIR}/generated/jni)
get_target_property(SCANDOR_JAVA_JAR scandor_java JAR_FILE)
