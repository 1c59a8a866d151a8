// brimlet-hook: run by the coding agents with a hook event on stdin. Until the app's socket road exists it
// answers nothing, which every agent reads as "no decision", and never holds an agent up.
int main() { return 0; }
