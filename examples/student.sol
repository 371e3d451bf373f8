c a student's flow for twelve-vertices.txt, one unit short
s 22
f 1 2 10
f 1 3 6
f 1 4 6
f 2 5 4
f 2 6 6
f 3 6 3
f 3 7 3
f 4 7 4
f 4 8 2
f 5 6 0
f 5 9 4
f 6 9 3
f 6 10 6
f 7 10 1
f 7 11 6
f 8 11 2
f 9 12 8
f 10 9 1
f 10 12 6
f 11 12 8
f 12 4 0
