#include "screen/ArchivementScr.h"

ArchivementScr::ArchivementScr() : StandInScreen("THÀNH TÍCH") {}
