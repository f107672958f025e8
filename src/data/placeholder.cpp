// Placeholder until the first data-layer sources land.
