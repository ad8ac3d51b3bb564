/*
 * Hands control to `app::run`; if that returns, the exit status is 0.
 */
#include "app/run.hpp"

int main(int argc, char** argv) { quorvane::app::run(argc, argv); }
