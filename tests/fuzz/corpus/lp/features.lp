\ Every part of the format the reader takes
Maximize
 profit: 3 x + 2.5 y - z + 2e3w
   - .5 v + 10
Subject To
 c1: x + y <= 4
 x - z + 1 >= -2
 lim: y = 1
 r: -5 <= x + 2 y <= 10
 s: 10 >= x - y >= -5
 5 <= v + 2
 t: x + x - 3 y =< 6
 u: w => -inf
 q: 2 x < 1
 p: 3 x > 0
Bounds
 x <= 4
 -1 <= y <= 1
 z >= -inf
 w free
 v = 3
 -infinity <= a <= +INF
 2 >= b
 c <= 1e30
Generals
End
