# cmake -DRESOURCES=DIR -DOUT=DIR -DPAGE=DIR -P WebFiles.cmake
# The served folder of the browser build: the page's own files, the narration
# clips as files of their own (fetched when first played), and the list of
# those clips, which is packed with the program so it knows what to fetch.
file(GLOB_RECURSE clips RELATIVE ${RESOURCES} ${RESOURCES}/sounds/*.ogg ${RESOURCES}/sounds/*.wav
  ${RESOURCES}/sounds/*.mp3 ${RESOURCES}/sounds/*.opus)
list(SORT clips)
string(REPLACE ";" "\n" text "${clips}")
file(WRITE ${RESOURCES}/clips.txt.new "${text}\n")
# Unchanged contents keep the old time stamp, so the program is not relinked.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${RESOURCES}/clips.txt.new
  ${RESOURCES}/clips.txt)
file(REMOVE ${RESOURCES}/clips.txt.new)
file(MAKE_DIRECTORY ${OUT}/resources)
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_directory ${RESOURCES}/sounds ${OUT}/resources/sounds)
file(GLOB page_files ${PAGE}/*)
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${OUT})
