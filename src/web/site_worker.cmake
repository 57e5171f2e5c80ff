# Writes the site's service worker from its template: every other file of the site folder
# with the SHA-256 of its contents, and a version hashed from them all, so that each build
# that changes a file of the site makes a new worker and a new cache.
# Usage: cmake -DSITE=folder -DTEMPLATE=service_worker.js -P site_worker.cmake
file(GLOB names LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service_worker.js)
list(SORT names)
set(entries)
set(all)
foreach(name ${names})
    file(SHA256 ${SITE}/${name} hash)
    list(APPEND entries "\"${name}\": \"${hash}\"")
    string(APPEND all "${name} ${hash}\n")
endforeach()
list(JOIN entries ",\n  " entries)
set(SITE_FILES "{\n  ${entries}\n}")
string(SHA256 SITE_VERSION "${all}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
