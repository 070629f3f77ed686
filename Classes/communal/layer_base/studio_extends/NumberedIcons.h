// The icons of a grid's categories, as the dress-up and make-up layers show
// them: the pictures "<folder>/1.png" up to the number of pictures the
// folder holds, loaded once per category and kept.
//
// Rules:
// - load logs "icon count = <n>" and asks `make` for every numbered file
//   in turn; a null answer leaves that number out (the list closes up).
// - What load returns is kept until clear(): find answers it again, an
//   unknown category gives an empty list. The first list loaded for a
//   category is the one kept.
// - picture(file, checkExists) is the icon straight from its file; with
//   `checkExists` a missing file is skipped without a log line (the count
//   line says enough), otherwise the sprite's own log names it. onCard puts
//   an icon, centred, on a new "content/table.png" card.
// - showInGrid hands a category's list to the adapter, sets the adapter on
//   the grid the first time (later it refreshes the grid), then makes the
//   adapter's default choice. Without an adapter it asserts, naming the
//   caller's source file and line (the layer that lacks the adapter), and
//   does nothing; without a grid only the adapter is told.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Vector.h"
#include "engine/render/Sprite.h"

class IAPAdapter;
class PLGridView;

class NumberedIcons {
public:
    using IconList = engine::Vector<engine::Sprite*>;
    using Maker = std::function<engine::Sprite*(const std::string& file)>;

    bool has(const std::string& category) const { return m_mLists.count(category) > 0; }
    IconList find(const std::string& category) const;
    IconList load(const std::string& category, const std::string& folder, const Maker& make);
    void clear() { m_mLists.clear(); }

    static engine::Sprite* picture(const std::string& file, bool checkExists);
    static engine::Sprite* onCard(engine::Sprite* icon);
    static void showInGrid(IAPAdapter* adapter, PLGridView* grid, const IconList& list, const std::string& category,
                           const char* file, int line);

private:
    std::unordered_map<std::string, IconList> m_mLists;
};
