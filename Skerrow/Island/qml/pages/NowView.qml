import QtQuick
import Skerrow.Home as Home
import Skerrow.Island

// Home's grid of cards, drawn from the Home model that the island model carries.
Home.NowView {
    property IslandSurface model: null

    island: model
    home: model && model.home ? model.home : null
    approvalModel: home ? home.approvalCard : null
}
