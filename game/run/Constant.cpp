// Placeholder translation unit so the game library always has a source file.
