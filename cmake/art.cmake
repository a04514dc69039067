# art
