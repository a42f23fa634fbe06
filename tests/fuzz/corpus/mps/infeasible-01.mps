NAME          INF01
OBJSENSE
    MIN
ROWS
 N  OBJ
 L  R1
 E  R2
 L  R3
 L  R4
 L  R5
 G  R6
 L  R7
 E  R8
 L  R9
 G  R10
 L  R11
COLUMNS
    C1        OBJ       2.03
    C1        R3        -8.05
    C1        R4        3.05
    C2        OBJ       2.4
    C2        R5        -7.23
    C2        R6        7.98
    C2        R9        2.78
    C2        R11       7.98
    C3        OBJ       -1.35
    C3        R2        -6.84
    C3        R4        7.93
    C3        R7        -5.18
    C3        R10       2.29
    C4        OBJ       3.22
    C4        R4        8.39
    C4        R5        7.12
    C4        R8        8.04
    C4        R11       8.04
    C5        OBJ       -6.76
    C5        R2        -4.61
    C5        R4        -8.56
    C6        OBJ       2.43
    C6        R2        -7.08
    C6        R5        1.08
    C6        R6        5.3
    C6        R8        -4.27
    C6        R10       3.4
    C6        R11       1.03
    C7        OBJ       -1.85
    C7        R2        5.29
    C7        R4        0.73
    C7        R9        -2.08
    C8        OBJ       3.17
    C8        R9        -2.95
    C9        OBJ       -1.64
    C9        R1        3.31
    C9        R6        -2.64
    C9        R11       -2.64
    C10       OBJ       -2.83
    C10       R2        0.84
    C10       R6        -0.46
    C10       R9        -2.54
    C10       R11       -0.46
RHS
    RHS       OBJ       -0.11
    RHS       R1        22.94
    RHS       R2        68.46
    RHS       R3        -46.21
    RHS       R4        124.01
    RHS       R5        33.35
    RHS       R6        1.28
    RHS       R7        5.21
    RHS       R8        75.7298
    RHS       R9        -22.27
    RHS       R10       -7.34
    RHS       R11       72.66
RANGES
    RNG       R2        3.82
    RNG       R5        -7.46
    RNG       R10       9.28
BOUNDS
 FX BND       C1        6.07
 FR BND       C3
 FX BND       C4        8.58
 FX BND       C5        -3.98
 LO BND       C6        -4.92
 UP BND       C6        2.31
 MI BND       C7
 UP BND       C7        7.75
 MI BND       C8
 UP BND       C8        8.78
 FX BND       C9        5.53
 MI BND       C10
 UP BND       C10       6.45
ENDATA
