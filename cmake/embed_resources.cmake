# kt_embed_resources(TARGET FUNCTION NAME FILES name=path ...)
# Compiles the files into TARGET as byte arrays and defines
#   std::span<const EmbeddedResource> NAME();
# which lists them under their names, for RegisterResources (platform/sys/resources.h).
# The source is regenerated whenever one of the files changes.
function(kt_embed_resources target)
    cmake_parse_arguments(ARG "" "FUNCTION" "FILES" ${ARGN})
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${ARG_FUNCTION}.cpp")
    set(entries "")
    set(paths "")
    foreach(entry ${ARG_FILES})
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 name)
        list(GET pair 1 path)
        get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND entries "${name}=${path}")
        list(APPEND paths "${path}")
    endforeach()
    add_custom_command(
        OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DFUNCTION=${ARG_FUNCTION}"
                "-DENTRIES=${entries}" -P "${PROJECT_SOURCE_DIR}/cmake/embed_resources_generate.cmake"
        DEPENDS ${paths} "${PROJECT_SOURCE_DIR}/cmake/embed_resources_generate.cmake"
        COMMENT "Embedding resources for ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
endfunction()
