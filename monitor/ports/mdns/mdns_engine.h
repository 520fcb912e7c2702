// The mDNS engine of receiver discovery, by the names its callers use:
// QMdnsEngine::Server (SetEnable, FlipStop), QMdnsEngine::Browser (FlipStop,
// Refresh), QMdnsEngine::Cache (FlipStop, Clear), QMdnsEngine::Resolver
// (InstanceCount, Stop) and QMdnsEngine::Service. The engine is this
// program's own, in namespace Mdns; QMdnsEngine is that namespace by another
// name, not a second engine.
#pragma once

namespace Mdns
{
class Browser;
class Cache;
class Resolver;
class Server;
class Service;
} // namespace Mdns

namespace QMdnsEngine = Mdns;
