# The narration clips are synthesized from the texts beside this file. The
# script keeps a manifest per text file and only remakes clips whose text or
# settings changed, so rerunning it on any change is cheap.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB narration_texts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/clips_*.tsv)
set(narration_stamp ${PTABLE_RESOURCE_DIR}/sounds/clips.stamp)
add_custom_command(
  OUTPUT ${narration_stamp}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gen_clips.py --out ${PTABLE_RESOURCE_DIR}
  DEPENDS ${narration_texts} ${PROJECT_SOURCE_DIR}/tools/gen_clips.py
          ${PROJECT_SOURCE_DIR}/tools/opus_clip.py
          ${PROJECT_SOURCE_DIR}/tools/language_tables.py ${PROJECT_SOURCE_DIR}/content/languages.tsv
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Synthesizing the narration clips"
  VERBATIM)
list(APPEND resource_outputs ${narration_stamp})
