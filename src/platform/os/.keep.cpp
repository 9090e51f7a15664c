// The os part of the platform layer.
