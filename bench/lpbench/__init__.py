"""Shared pieces of the benchmark scripts, one module per job (see bench/README.md)."""
