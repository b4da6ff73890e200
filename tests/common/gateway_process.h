// The stand-in SCADA gateway program as a child process on loopback, for tests that talk to it.
// STANDIN_PATH names the program.
#pragma once

#include "standin_process.h"

/* scada_gateway_standin on 127.0.0.1, on a free port or on the port given. */
class GatewayProcess : public StandinProcess
{
  public:
    explicit GatewayProcess(const std::vector<std::string> &args = {}, uint16_t port = 0)
        : StandinProcess(STANDIN_PATH, "127.0.0.1", args, port)
    {
    }
};
