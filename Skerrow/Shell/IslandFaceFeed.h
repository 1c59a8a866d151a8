#pragma once

namespace skerrow {

class IslandFace;
class ServiceGraph;

/// Keeps the island's face in step with the island model and the services it shows: every published change of
/// the state it draws is handed in at once, so the face and the model never disagree within one turn.
void feedFace(IslandFace& face, ServiceGraph& services);

}  // namespace skerrow
