# etheron_manifest(target name): embeds the application manifest
# (cmake/app.manifest.in, one for every program) as resource 1 of type
# RT_MANIFEST, through a resource script made beside the target's build.
function(etheron_manifest target name)
  set(ETHERON_MANIFEST_NAME ${name})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/app.manifest.in ${dir}/app.manifest @ONLY)
  file(WRITE ${dir}/manifest.rc.in "1 24 \"${dir}/app.manifest\"\n")
  configure_file(${dir}/manifest.rc.in ${dir}/manifest.rc COPYONLY)
  target_sources(${target} PRIVATE ${dir}/manifest.rc)
  set_source_files_properties(${dir}/manifest.rc PROPERTIES OBJECT_DEPENDS ${dir}/app.manifest)
endfunction()
