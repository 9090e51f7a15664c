// The ui part of the platform layer.
