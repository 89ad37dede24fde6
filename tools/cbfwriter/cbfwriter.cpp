// Definition-file writer (placeholder until it is built).
