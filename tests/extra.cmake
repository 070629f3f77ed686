# Test suites that are not one GoogleTest program per folder.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/CMakeLists.txt)
  add_subdirectory(e2e)
endif()

# The asset-set test reads the manifest with assetgen's reader and needs the
# built asset folder.
if(TARGET test_game_assets AND TARGET salon_assetgen_lib)
  target_link_libraries(test_game_assets PRIVATE salon_assetgen_lib)
  add_dependencies(test_game_assets salon_assets)
endif()

# The player's pieces that need no game: tests/host/player.
if(TARGET salon_player)
  salon_test_folder(host player)
  if(TARGET test_host_player)
    target_sources(test_host_player PRIVATE ${CMAKE_SOURCE_DIR}/host/player/JavaAnswers.cpp
                                            ${CMAKE_SOURCE_DIR}/host/player/Script.cpp
                                            ${CMAKE_SOURCE_DIR}/host/player/Monkey.cpp
                                            ${CMAKE_SOURCE_DIR}/host/player/Notice.cpp)
    # The random run's checks read the game's input lock and loading scene.
    target_link_libraries(test_host_player PRIVATE salon_lib)
    # The storage-folder tests run the real player.
    target_compile_definitions(test_host_player PRIVATE SALON_PLAYER="$<TARGET_FILE:salon_player>")
    add_dependencies(test_host_player salon_player)
  endif()
endif()
