// Nothing: the library exists to compile the precompiled header (cmake/Precompiled.cmake).
