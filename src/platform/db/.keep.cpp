// The db part of the platform layer.
