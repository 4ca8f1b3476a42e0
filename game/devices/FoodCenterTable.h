#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/floor/TDevice.h"

#include <cstdint>

namespace Quill {

// A spot on the kitchen counter where the player parks one finished dish
// and picks it up later. It cooks nothing and has no staff. Its counter
// piece and its place follow the bonus stations the player owns beside it
// (sauce station, microwave, coffee machine), read at every drawing.
class FoodCenterTable : public TDevice {
public:
    FoodCenterTable();
    ~FoodCenterTable() override;

    void Init(int32_t index);
    void Draw(Graphics* g) override;
    void OnMouseDown() override;
    void OnMouseOver() override;
    // -1 takes the dish from the hand.
    void PutItem(int itemId) override;
    // Whatever id is passed, the table is empty afterwards.
    void RemoveItem(int itemId) override;
    // -1 draws the dish lying on the table; another id previews that dish.
    void DrawItem(Graphics* g, int itemId) override;
    void PlaceItem(int itemId) override;
    void PlaceItems() override;

    ImageRef platePicture;
    ImageRef leftTablePicture;
    ImageRef plainTablePicture;
    ImageRef centreTablePicture;
};

} // namespace Quill
