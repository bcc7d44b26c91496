// GameServer: the answers drawn from the sample data.

#include "GameServer.h"

namespace localserver {

void GameServer::installSampleData() {}

}  // namespace localserver
