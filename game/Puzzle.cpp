/*
 * The Puzzle's shared helpers for new and loaded games: sound cues, the miniature's placement, the
 * too-small message, and the spare board and adoption steps. A spare board is built, then swapped
 * in; if the set-up is refused, swapping it again restores the old board. AdoptBoard runs last,
 * only once nothing else can fail.
 */
#include "game/Puzzle.h"

#include "game/Fitting.h"
#include "game/PuzzleModule.h"

#include <utility>

namespace game {

// Only references are stored, so every object passed in must outlive the Puzzle.
Puzzle::Puzzle(GameState& state, BoardSurfaces& surfaces, BoardView& view, MainWindowPort& window,
               platform::Host& host, platform::Random& random)
    : m_State(state), m_Surfaces(surfaces), m_View(view), m_Window(window), m_Host(host), m_Random(random) {}

void Puzzle::PlayCue(const QByteArray& wave) {
    if (m_Window.SoundsChecked()) m_Host.PlaySound(wave);
}

MiniatureRect Puzzle::MiniatureFor(QSize picture) const {
    const QSize frame = m_Window.MiniatureFrameSize();
    return SetSize(static_cast<float>(picture.width()), static_cast<float>(picture.height()),
                   static_cast<float>(frame.width()), static_cast<float>(frame.height()));
}

void Puzzle::ShowTooSmall() {
    platform::MessageBox box;
    box.Text = QStringLiteral("A imagem selecionada é muito pequena!");
    box.Buttons = platform::MsgButtons::Ok;
    box.Icon = platform::MsgIcon::Critical;
    m_Host.ShowMessage(box);
}

Puzzle::SpareBoard Puzzle::EmptyBoard(int16_t width, int16_t height) const {
    const uint32_t back = platform::PixelFromColor(m_Surfaces.BackColor);
    return {platform::Surface(width, height, back), platform::Surface(width, height, back), width, height};
}

// Doing the same swap twice puts the old board back, which is how a refused new game undoes a
// grown board.
void Puzzle::SwapBoard(SpareBoard& spare) {
    std::swap(m_Surfaces.picScreen, spare.Screen);
    std::swap(m_Surfaces.picBG, spare.Background);
    std::swap(m_View.Width, spare.Width);
    std::swap(m_View.Height, spare.Height);
    m_Window.BoardResized();
}

void Puzzle::AdoptBoard(BoardSurfaces& work, const MiniatureRect& miniature) {
    // Only these three surfaces move; picMasks[0] stays the window's own.
    m_Surfaces.picMasks[1] = std::move(work.picMasks[1]);
    m_Surfaces.picPat = std::move(work.picPat);
    m_Surfaces.picMaster = std::move(work.picMaster);
    // Nothing reads the loaded picture once the miniature has its copy: a
    // running game does not keep a photograph that may take 100 MB or more.
    m_Surfaces.PicTemp = platform::Surface();
    Panning = false;
    m_Surfaces.picScreen.Fill(platform::PixelFromColor(m_Surfaces.BackColor));
    Recompose();
    m_State.SelectedPiece = -1;
    m_State.GameRunning = true;
    m_Window.SetTimer(true);
    m_Window.SetMiniatureGeometry(miniature.Left, miniature.Top, miniature.Width, miniature.Height);
    // work.PicTemp still holds the loaded picture, since it was never moved out of work; the
    // miniature takes its picture from it here.
    m_Window.SetMiniaturePicture(work.PicTemp);
    if (m_Window.MiniatureChecked()) m_Window.ShowMiniature(true);
}

}  // namespace game
