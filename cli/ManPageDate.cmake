# cmake -DPAGE=<file> -P ManPageDate.cmake: gives the .TH line of a page that
# help2man wrote the date as YYYY-MM-DD. help2man writes "December 2026",
# which man(7) readers such as mandoc cannot read as a date. The date is
# today's, or that of SOURCE_DATE_EPOCH when it is set, as for a reproducible
# build.
file(READ "${PAGE}" page)
set(th_date "(\n\\.TH [^\n\"]*\"[^\"]*\" )\"[^\"]*\"")
if(NOT page MATCHES "${th_date}")
    message(FATAL_ERROR "${PAGE}: no .TH line with a date")
endif()
string(TIMESTAMP today "%Y-%m-%d" UTC)
string(REGEX REPLACE "${th_date}" "\\1\"${today}\"" page "${page}")
file(WRITE "${PAGE}" "${page}")
