# cmake -DPROGRAM=... -DNAME=... -DSUMMARY=... -DVERSION=... -DDATE=... -DSEE_ALSO=... -DOUT=...
#       -P man_page.cmake
# Writes the man page of one program from its --help text, so that the page says what the
# program says and cannot fall behind it: the usage lines become the synopsis, the rest the
# description, kept in the program's own layout.
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

# roff: a backslash is the escape character, and a line starting with '.' or '\'' would be
# taken as a request.
function(roff_line out line)
    string(REPLACE "\\" "\\e" line "${line}")
    string(REPLACE "-" "\\-" line "${line}")
    if(line MATCHES "^[.']")
        set(line "\\&${line}")
    endif()
    set(${out} "${line}" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" upper)
set(page ".TH ${upper} 1 \"${DATE}\" \"${NAME} ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\n${NAME} \\- ${SUMMARY}\n.SH SYNOPSIS\n.nf\n")

# A ';' would split the list of lines: it stands in as a control character meanwhile.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(in_usage TRUE)
set(description "")
foreach(line IN LISTS lines)
    if(in_usage AND line MATCHES "^usage: (.*)$")
        set(line "${CMAKE_MATCH_1}")
    elseif(in_usage AND line MATCHES "^       (${NAME} .*)$")
        set(line "${CMAKE_MATCH_1}")
    else()
        set(in_usage FALSE)
    endif()
    string(REPLACE "${semicolon}" ";" line "${line}")
    roff_line(line "${line}")
    if(in_usage)
        string(REGEX REPLACE "^([^ ]+)" "\\\\fB\\1\\\\fR" line "${line}")
        string(APPEND page "${line}\n")
    else()
        string(APPEND description "${line}\n")
    endif()
endforeach()
string(APPEND page ".fi\n.SH DESCRIPTION\n.nf\n${description}.fi\n")
if(SEE_ALSO)
    string(APPEND page ".SH SEE ALSO\n${SEE_ALSO}\n")
endif()

file(WRITE "${OUT}.tmp" "${page}")
file(RENAME "${OUT}.tmp" "${OUT}")
