// Writes the built-in sample (placeholder until the sample is built).
int main() { return 0; }
