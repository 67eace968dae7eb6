# The PDF417 codeword table the sampler searches, built from the standard's
# table in core-recognizer/BarDecoder/Pdf417/data/pdf417-codewords.tsv.
#
# Included from the top-level CMakeLists.txt (after the Scandor target) it adds
# the build step; run as `cmake -DINPUT=tsv -DOUTPUT=inc -P` it writes the table:
# one {pattern, value, cluster} initialiser per codeword, sorted by pattern,
# where the pattern is the 17 modules as a binary literal (bars 1, first
# module the most significant bit).

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(PDF417_CODEWORD_TSV ${CMAKE_SOURCE_DIR}/core-recognizer/BarDecoder/Pdf417/data/pdf417-codewords.tsv)
  set(PDF417_CODEWORD_TABLE ${CMAKE_BINARY_DIR}/generated/Pdf417CodewordPatterns.inc)
  add_custom_command(
    OUTPUT ${PDF417_CODEWORD_TABLE}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PDF417_CODEWORD_TSV} -DOUTPUT=${PDF417_CODEWORD_TABLE}
            -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${PDF417_CODEWORD_TSV} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Generating the PDF417 codeword table"
    VERBATIM)
  target_sources(Scandor PRIVATE ${PDF417_CODEWORD_TABLE})
  return()
endif()

if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DINPUT=pdf417-codewords.tsv -DOUTPUT=table.inc -P Pdf417CodewordTable.cmake")
endif()

file(STRINGS ${INPUT} lines)
set(entries)
set(patterns)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line MATCHES "^cluster\t")
    continue()
  endif()
  if(NOT line MATCHES "^([036])\t([0-9]+)\t([01][01][01][01][01][01][01][01][01][01][01][01][01][01][01][01][01])\t[1-6]+$")
    message(FATAL_ERROR "${INPUT}: malformed line '${line}'")
  endif()
  set(cluster ${CMAKE_MATCH_1})
  set(value ${CMAKE_MATCH_2})
  set(modules ${CMAKE_MATCH_3})
  if(value GREATER 928)
    message(FATAL_ERROR "${INPUT}: codeword value out of range in '${line}'")
  endif()
  # Equal-length binary strings sort as their numbers do.
  list(APPEND entries "${modules} ${value} ${cluster}")
  list(APPEND patterns ${modules})
endforeach()

list(LENGTH entries count)
if(NOT count EQUAL 2787)
  message(FATAL_ERROR "${INPUT}: ${count} codewords, expected 2787 (3 clusters x 929)")
endif()
list(REMOVE_DUPLICATES patterns)
list(LENGTH patterns distinct)
if(NOT distinct EQUAL count)
  message(FATAL_ERROR "${INPUT}: ${distinct} distinct patterns among ${count} codewords")
endif()
list(SORT entries)

set(text "// Generated from pdf417-codewords.tsv by cmake/Pdf417CodewordTable.cmake; do not edit.\n")
foreach(entry IN LISTS entries)
  string(REPLACE " " ";" fields "${entry}")
  list(GET fields 0 modules)
  list(GET fields 1 value)
  list(GET fields 2 cluster)
  string(APPEND text "{0b${modules}, ${value}, ${cluster}},\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
