min
 obj: x + [ x ^ 2 ] / 2
st
 c1: x + y >= 1
Generals
 x
Semi-Continuous
 y
SOS
 s1: S1:: x:1 y:2
End
