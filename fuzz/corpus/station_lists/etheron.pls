[playlist]
File1=fm://10290 Europa+
Title1=Europa+
Length1=-1
File2=fm://7010
Title2=FM 70.10
Length2=-1
File3=fm://8910 Radio Jazz
Title3=Radio Jazz
Length3=-1
NumberOfEntries=3
Version=2
