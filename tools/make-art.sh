#!/usr/bin/env bash
# Draws the program's own pictures and icons into resources/art/ and lists them in resources/art.rc.
#
#   tools/make-art.sh [icons|splash|tabs|skins|buttons|caption|banner|glyphs|rc]...   (no argument: everything)
#
# Needs only ImageMagick 6 (Debian package imagemagick) and the WenQuanYi Micro Hei font (fonts-wqy-microhei).
# The same inputs give the same bytes: no timestamps are written and nothing random is drawn, so running it
# again leaves git clean unless the drawing below changed.
#
# The look: night sea and tide (澜汐 = waves and tide), deep blue to teal, a pale moon, white foam lines.
set -euo pipefail
export LC_ALL=C

cd "$(dirname "$0")/.."
IM=/usr/bin/convert
FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
OUT=resources/art
IDS=resources/art_ids.h
[ -x "$IM" ] || { echo "make-art: $IM missing (apt-get install imagemagick)" >&2; exit 1; }
[ -f "$FONT" ] || { echo "make-art: $FONT missing (apt-get install fonts-wqy-microhei)" >&2; exit 1; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# ---------------------------------------------------------------------------------------------------------
# Helpers

# Smallest of a few zlib filter choices; 8 bits per channel with alpha; no date/time chunks; fully transparent
# pixels made black so they compress to nothing.
save_png() {
  local src=$1 dst=$2 best="" bestSize=0 q size
  for q in 95 90 92; do
    "$IM" "$src" -background none -alpha background -strip -depth 8 \
      -define png:exclude-chunks=date,time,bKGD -quality "$q" "PNG32:$TMP/try-$q.png"
    size=$(stat -c %s "$TMP/try-$q.png")
    if [ -z "$best" ] || [ "$size" -lt "$bestSize" ]; then best=$TMP/try-$q.png bestSize=$size; fi
  done
  mkdir -p "$(dirname "$dst")"
  cp "$best" "$dst"
}

save_jpeg() {
  mkdir -p "$(dirname "$2")"
  "$IM" "$1" -strip -alpha off -colorspace sRGB -sampling-factor 2x2 -quality 85 -interlace none "$2"
}

# A sine wave y = base + amp * sin(2 pi x / length + phase) across 0..width, as "x,y x,y ...".
wave_points() {
  awk -v w="$1" -v b="$2" -v a="$3" -v l="$4" -v p="$5" 'BEGIN {
    pi = atan2(0, -1); step = w / 96; if (step < 1) step = 1
    for (x = -step; x <= w + 2 * step; x += step) printf "%.2f,%.2f ", x, b + a * sin(2 * pi * x / l + p)
  }'
}

# The water under such a wave, down to `bottom`, as an MVG polygon.
wave_fill() {  # width bottom base amp length phase
  local w=$1 bottom=$2
  awk -v w="$w" -v bottom="$bottom" -v pts="$(wave_points "$w" "$3" "$4" "$5" "$6")" 'BEGIN {
    step = w / 96; if (step < 1) step = 1
    n = split(pts, p, " "); split(p[n], last, ",")
    printf "polygon %.2f,%.2f %s %.2f,%.2f", -step, bottom, pts, last[1], bottom
  }'
}

wave_line() {  # width base amp length phase
  echo "polyline $(wave_points "$@")"
}

# Multiplies a picture's alpha by a factor 0..1.
fade() {  # src factor dst
  "$IM" "$1" -channel A -evaluate multiply "$2" +channel "$3"
}

# A rounded-square tile of `size` pixels with a vertical gradient, corner radius as a fraction of the size.
tile() {  # size top bottom radiusFraction dst
  local s=$1 r
  r=$(awk -v s="$s" -v f="$4" 'BEGIN { printf "%.1f", s * f }')
  "$IM" -size "${s}x${s}" "gradient:$2-$3" \
    \( -size "${s}x${s}" xc:none -fill white \
       -draw "roundrectangle $((s / 32)),$((s / 32)) $((s - 1 - s / 32)),$((s - 1 - s / 32)) $r,$r" \) \
    -compose CopyOpacity -composite "$5"
}

# ---------------------------------------------------------------------------------------------------------
# Program icon and tray icon: the moon over three bands of waves on a deep blue tile.

icon_art() {  # size dst   (drawn 4x larger, then reduced)
  local s=$1 big=$(($1 * 4)) k
  k=$(awk -v b="$big" 'BEGIN { print b / 256 }')
  local sc="scale $k,$k"
  tile "$big" '#1D6A9A' '#0A2A4C' 0.22 "$TMP/icon-tile.png"
  # At 16 and 32 pixels fewer, bolder shapes read better than the full drawing.
  local small=0
  [ "$s" -le 32 ] && small=1
  local moonR=28 foam=7
  [ "$small" = 1 ] && moonR=34 && foam=12
  "$IM" "$TMP/icon-tile.png" \
    \( -size "${big}x${big}" xc:none \
       -draw "$sc fill #F6F0D6 circle 178,78 $((178 + moonR)),78" \
       -draw "$sc fill #3CC9C1 $(wave_fill 256 256 146 14 128 0.3)" \
       -draw "$sc fill #EAFBF8 $(wave_fill 256 256 $((176 - foam)) 14 112 2.2)" \
       -draw "$sc fill #1A7FA0 $(wave_fill 256 256 180 14 112 2.2)" \
       -draw "$sc fill #0C3D66 $(wave_fill 256 256 212 12 96 4.0)" \
       "$TMP/icon-tile.png" -compose DstIn -composite \) \
    -compose Over -composite \
    -filter Triangle -resize "${s}x${s}" "$2"
}

make_icons() {
  local s files=()
  for s in 16 32 48 64 256; do
    icon_art "$s" "$TMP/icon-$s.png"
    files+=("$TMP/icon-$s.png")
  done
  mkdir -p "$OUT"
  "$IM" "${files[@]}" -strip -depth 8 -define png:exclude-chunks=date,time "$OUT/app.ico"
  "$IM" "$TMP/icon-64.png" -strip -depth 8 "$OUT/tray.ico"
}

# ---------------------------------------------------------------------------------------------------------
# Opening animation: on a rounded night-sea card the tide rises, the moon comes up, then the title fades in.

SPLASH_W=324
SPLASH_H=386
SPLASH_FRAMES=27
CARD_FADE_FRAMES=5  # the card is fully opaque from this frame on

# Progress 0..1 of a step that starts at frame `from` and lasts `frames` frames, at frame k.
progress() {  # k from frames
  awk -v k="$1" -v f="$2" -v n="$3" 'BEGIN { v = (k - f) / n; if (v < 0) v = 0; if (v > 1) v = 1; printf "%.4f", v }'
}

make_splash() {
  local w=$SPLASH_W h=$SPLASH_H
  local card="roundrectangle 8,6 315,373 22,22"
  "$IM" -size "${w}x${h}" xc:none -fill white -draw "$card" "$TMP/s-mask.png"
  "$IM" "$TMP/s-mask.png" -fill black -colorize 100 -channel A -evaluate multiply 0.45 +channel \
    -background none -blur 0x5 -page +0+4 -flatten "$TMP/s-shadow.png"
  # Sky: night blue with a faint glow around the moon and a few fixed stars.
  "$IM" -size "${w}x${h}" gradient:'#081A33-#11496E' \
    \( -size "${w}x${h}" xc:none -fill 'rgba(120,200,220,0.35)' -draw "circle 162,104 162,170" -blur 0x22 \) \
    -compose Over -composite \
    -fill 'rgba(235,245,255,0.75)' \
    -draw "circle 52,62 53.2,62 circle 96,36 97,36 circle 268,54 269.3,54 circle 236,128 237,128" \
    -draw "circle 38,150 39,150 circle 292,168 293,168 circle 128,62 129,62 circle 206,30 207.1,30" \
    "$TMP/s-sky.png"
  "$IM" -size "${w}x${h}" xc:none \
    \( -size "${w}x${h}" xc:none -fill 'rgba(190,240,236,0.55)' -draw "circle 162,104 162,144" -blur 0x8 \) \
    -compose Over -composite -fill '#F7F2DF' -draw "circle 162,104 162,135" "$TMP/s-moon.png"
  # Title with a soft teal glow, subtitle, and the start-up note at the foot.
  "$IM" -size "${w}x${h}" xc:none -font "$FONT" -pointsize 40 -gravity north \
    \( -size "${w}x${h}" xc:none -font "$FONT" -pointsize 40 -gravity north -fill '#5FD6D0' \
       -annotate +0+176 '澜汐音效台' -blur 0x4 \) -compose Over -composite \
    -fill white -annotate +0+176 '澜汐音效台' "$TMP/s-title.png"
  "$IM" -size "${w}x${h}" xc:none -font "$FONT" -pointsize 15 -gravity north -fill '#BDEDEA' \
    -annotate +0+232 '主持音效 · 精简版' "$TMP/s-sub.png"
  "$IM" -size "${w}x${h}" xc:none -font "$FONT" -pointsize 12 -gravity north -fill '#A9DCE3' \
    -annotate +0+346 '正在启动…' "$TMP/s-note.png"

  local k name rise off phase aMoon aTitle aSub aNote aCard
  for ((k = 1; k <= SPLASH_FRAMES; k++)); do
    name=$(printf '%02d' "$k")
    # Eased rise of the tide over the first 18 frames; the waves keep rolling until the last frame.
    rise=$(progress "$k" 1 17)
    off=$(awk -v p="$rise" 'BEGIN { printf "%.2f", 170 * (1 - p) ^ 3 }')
    phase=$(awk -v k="$k" 'BEGIN { printf "%.4f", k * 0.32 }')
    aCard=$(progress "$k" 0 "$CARD_FADE_FRAMES")
    aMoon=$(progress "$k" 3 8)
    aTitle=$(progress "$k" 11 9)
    aSub=$(progress "$k" 16 8)
    aNote=$(progress "$k" 20 6)
    fade "$TMP/s-moon.png" "$aMoon" "$TMP/f-moon.png"
    fade "$TMP/s-title.png" "$aTitle" "$TMP/f-title.png"
    fade "$TMP/s-sub.png" "$aSub" "$TMP/f-sub.png"
    fade "$TMP/s-note.png" "$aNote" "$TMP/f-note.png"
    local b1 b2 b3
    b1=$(awk -v o="$off" 'BEGIN { print 262 + o }')
    b2=$(awk -v o="$off" 'BEGIN { print 292 + o }')
    b3=$(awk -v o="$off" 'BEGIN { print 322 + o }')
    local p1 p2 p3
    p1=$(awk -v p="$phase" 'BEGIN { print p }')
    p2=$(awk -v p="$phase" 'BEGIN { print 1.7 - 1.3 * p }')
    p3=$(awk -v p="$phase" 'BEGIN { print 3.1 + 1.6 * p }')
    "$IM" "$TMP/s-sky.png" "$TMP/f-moon.png" -compose Over -composite \
      -fill 'rgba(42,157,176,0.55)' -draw "$(wave_fill $w $h "$b1" 8 150 "$p1")" \
      -fill none -stroke 'rgba(160,235,230,0.45)' -strokewidth 1.5 -draw "$(wave_line $w "$b1" 8 150 "$p1")" \
      -stroke none -fill '#1A7796' -draw "$(wave_fill $w $h "$b2" 10 118 "$p2")" \
      -fill none -stroke 'rgba(170,240,235,0.6)' -strokewidth 1.5 -draw "$(wave_line $w "$b2" 10 118 "$p2")" \
      -stroke none -fill '#0D4A6E' -draw "$(wave_fill $w $h "$b3" 8 96 "$p3")" \
      -fill none -stroke 'rgba(200,248,244,0.75)' -strokewidth 2 -draw "$(wave_line $w "$b3" 8 96 "$p3")" \
      -stroke none \
      "$TMP/f-title.png" -composite "$TMP/f-sub.png" -composite "$TMP/f-note.png" -composite \
      "$TMP/s-mask.png" -compose DstIn -composite \
      \( "$TMP/s-shadow.png" \) +swap -compose Over -composite \
      -channel A -evaluate multiply "$aCard" +channel "$TMP/raw-$name.png"
  done
  # 256-colour frames (with alpha) are a quarter of the size of true-colour ones. The frames after the card's
  # fade-in share one palette, so the moon's glow keeps the same steps from frame to frame instead of
  # shimmering; each fade-in frame has its own, as its colours all carry that frame's alpha.
  local opaque=()
  for ((k = CARD_FADE_FRAMES; k <= SPLASH_FRAMES; k++)); do opaque+=("$TMP/raw-$(printf '%02d' "$k").png"); done
  "$IM" "${opaque[@]}" -append +dither -treedepth 8 -colors 256 -unique-colors "$TMP/s-palette.png"
  mkdir -p "$OUT/splash"
  local reduce
  for ((k = 1; k <= SPLASH_FRAMES; k++)); do
    name=$(printf '%02d' "$k")
    reduce=(-treedepth 8 -colors 256)
    [ "$k" -ge "$CARD_FADE_FRAMES" ] && reduce=(-remap "$TMP/s-palette.png")
    "$IM" "$TMP/raw-$name.png" -background none -alpha background +dither "${reduce[@]}" \
      -strip -define png:exclude-chunks=date,time,bKGD -quality 95 "$OUT/splash/$name.png"
  done
}

# ---------------------------------------------------------------------------------------------------------
# Tab pictures: a coloured tile with a white glyph each. The tab bar draws them as squares, so they are square.

TAB_SIZE=64

tab_picture() {  # top bottom glyphMvg dst
  local big=256
  tile "$big" "$1" "$2" 0.2 "$TMP/tab-tile.png"
  "$IM" "$TMP/tab-tile.png" \
    -draw "fill rgba(255,255,255,0.16) roundrectangle 12,12 243,120 40,40" \
    -fill white -stroke none -draw "$3" \
    -filter Triangle -resize "${TAB_SIZE}x${TAB_SIZE}" "$TMP/tab.png"
  save_png "$TMP/tab.png" "$4"
}

make_tabs() {
  # 常用音效: two beamed notes.
  tab_picture '#2CB5AC' '#11686F' "
    push graphic-context translate 94,178 rotate -22 ellipse 0,0 27,19 0,360 pop graphic-context
    push graphic-context translate 172,160 rotate -22 ellipse 0,0 27,19 0,360 pop graphic-context
    rectangle 107,82 119,176 rectangle 185,64 197,158
    polygon 107,76 197,56 197,88 107,108" "$OUT/tabs/common.png"
  # 主持音效: a microphone on its stand.
  tab_picture '#3B8BD0' '#173F78' "
    roundrectangle 100,44 156,152 28,28
    fill none stroke white stroke-width 13 stroke-linecap round
    path 'M 76,118 A 52,52 0 0 0 180,118'
    line 128,172 128,202 line 96,208 160,208
    stroke rgba(23,63,120,0.55) stroke-width 6 line 108,82 148,82 line 108,104 148,104" "$OUT/tabs/host.png"
  # 自定音效: three mixer faders.
  tab_picture '#6676CF' '#2E3780' "
    fill none stroke rgba(255,255,255,0.7) stroke-width 10 stroke-linecap round
    line 80,58 80,198 line 128,58 128,198 line 176,58 176,198
    stroke none fill white
    roundrectangle 60,138 100,162 9,9 roundrectangle 108,78 148,102 9,9 roundrectangle 156,116 196,140 9,9" \
    "$OUT/tabs/custom.png"
  # 基调查询: a magnifier over a note.
  tab_picture '#E3A649' '#A8621E' "
    fill none stroke white stroke-width 16 circle 112,110 112,162
    stroke-linecap round stroke-width 24 line 152,150 200,198
    stroke none fill white
    push graphic-context translate 104,132 rotate -22 ellipse 0,0 15,11 0,360 pop graphic-context
    rectangle 111,80 119,130 polygon 111,78 138,92 138,104 119,94" "$OUT/tabs/songkey.png"
}

# ---------------------------------------------------------------------------------------------------------
# Skin backgrounds: soft vertical gradients, a deeper band behind the caption, a light glow and quiet waves.

skin_picture() {  # width height top middle bottom waveTint dst
  local w=$1 h=$2 tint=$6 dst=$7
  local u
  u=$(awk -v w="$w" -v h="$h" 'BEGIN { print (w < h ? w : h) / 380 }')
  local pts=()
  local i base amp len ph alpha
  # Three filled waves at the foot, each a little stronger, and four foam lines above them.
  for i in 0 1 2; do
    base=$(awk -v h="$h" -v i="$i" 'BEGIN { printf "%.1f", h * (0.70 + 0.09 * i) }')
    amp=$(awk -v u="$u" -v i="$i" 'BEGIN { printf "%.1f", u * (10 + 2 * i) }')
    len=$(awk -v w="$w" -v i="$i" 'BEGIN { printf "%.1f", w * (0.62 - 0.1 * i) }')
    ph=$(awk -v i="$i" 'BEGIN { print 0.9 + 2.1 * i }')
    alpha=$(awk -v i="$i" 'BEGIN { print 0.10 + 0.05 * i }')
    pts+=(-fill "rgba($tint,$alpha)" -draw "$(wave_fill "$w" "$h" "$base" "$amp" "$len" "$ph")")
  done
  for i in 0 1 2 3; do
    base=$(awk -v h="$h" -v i="$i" 'BEGIN { printf "%.1f", h * (0.40 + 0.06 * i) }')
    amp=$(awk -v u="$u" -v i="$i" 'BEGIN { printf "%.1f", u * (6 + 1.5 * i) }')
    len=$(awk -v w="$w" 'BEGIN { printf "%.1f", w * 0.52 }')
    ph=$(awk -v i="$i" 'BEGIN { print 0.4 + 0.45 * i }')
    pts+=(-fill none -stroke "rgba(255,255,255,0.22)" -strokewidth "$(awk -v u="$u" 'BEGIN { print u * 1.4 }')"
      -draw "$(wave_line "$w" "$base" "$amp" "$len" "$ph")" -stroke none)
  done
  local band glowW glowH
  band=$(awk -v h="$h" 'BEGIN { printf "%d", h * 0.16 }')
  glowW=$(awk -v w="$w" 'BEGIN { printf "%d", w * 0.42 }')
  glowH=$(awk -v h="$h" 'BEGIN { printf "%d", h * 0.26 }')
  "$IM" \( -size "${w}x$((h / 2))" "gradient:$3-$4" \) \( -size "${w}x$((h - h / 2))" "gradient:$4-$5" \) -append \
    \( -size "${w}x${band}" gradient:'rgba(0,0,0,0.14)-rgba(0,0,0,0)' \) -gravity north -compose Over -composite \
    \( -size "${w}x${h}" xc:none -fill 'rgba(255,255,255,0.2)' \
       -draw "ellipse $((w / 4)),$((h / 5)) $glowW,$glowH 0,360" -blur "0x$(awk -v u="$u" 'BEGIN { print u * 40 }')" \) \
    -compose Over -composite -gravity northwest "${pts[@]}" "$TMP/skin.png"
  case "$dst" in
    *.png) save_png "$TMP/skin.png" "$dst" ;;
    *) save_jpeg "$TMP/skin.png" "$dst" ;;
  esac
}

make_skins() {
  skin_picture 742 541 '#6FA9D6' '#A9D3F0' '#D6ECFA' '255,255,255' "$OUT/skins/blue.png"
  skin_picture 953 700 '#63B59A' '#A6DCC6' '#DAF2E8' '255,255,255' "$OUT/skins/green.jpg"
  skin_picture 220 220 '#8E7CC0' '#BFB2E0' '#E6E0F4' '255,255,255' "$OUT/skins/purple.jpg"
  skin_picture 973 593 '#AFC3C9' '#DCE6E6' '#F5F3EC' '150,185,190' "$OUT/skins/elegant.jpg"
  skin_picture 550 380 '#2F6E96' '#5FA3C4' '#A7D5E2' '255,255,255' "$OUT/skins/default.jpg"
}

# ---------------------------------------------------------------------------------------------------------
# Small button pictures. The caption button is a white T-shirt (the usual sign for changing skins) like the
# white glyphs of the other caption buttons; the picture buttons get small square icons shown beside their text.

# A caption button's picture, `width` x 18: the white glyph `mvg` (drawn 8x larger and averaged down, so an edge
# on a multiple of 8 stays a sharp pixel edge) over a soft dark outline one pixel wide that keeps it readable on
# light skins as well as dark ones; the rest is transparent, as the frame paints its own gradients and glows
# under it. The glyph is filled by default; a stroke in it is coloured "INK".
caption_picture() {  # width mvg dst
  local w=$1 big=$(($1 * 8))
  "$IM" -size ${big}x144 xc:none \
    \( -size ${big}x144 xc:none -fill 'rgba(0,30,60,0.5)' -draw "${2//INK/rgba(0,30,60,0.5)}" \
       -channel RGBA -morphology Dilate Disk:8 +channel -blur 0x2 \) \
    -compose Over -composite -fill white -draw "${2//INK/white}" \
    -filter Box -resize "${w}x18" "$TMP/caption.png"
  save_png "$TMP/caption.png" "$3"
}

make_buttons() {
  # 26 x 18: a T-shirt 14 pixels wide with the sleeves and 10 high, centred.
  caption_picture 26 "polygon 48,54 68,33 86,32 103.5,45 121,32 139,33 159,54 146,67 135,59 135,111 72,111 72,59 61,67" \
    "$OUT/buttons/skin_caption.png"

  local icon=32 big=256
  # 在线联系: a chat bubble.
  "$IM" -size ${big}x${big} xc:none -fill '#1FA79F' \
    -draw "roundrectangle 28,44 228,184 48,48 polygon 70,176 52,226 126,180" \
    -fill white -draw "circle 80,114 98,114 circle 128,114 146,114 circle 176,114 194,114" \
    -filter Triangle -resize ${icon}x${icon} "$TMP/b.png"
  save_png "$TMP/b.png" "$OUT/buttons/contact_online.png"
  # 旺旺沟通: two chat bubbles answering each other.
  "$IM" -size ${big}x${big} xc:none -fill '#3B8BD0' \
    -draw "roundrectangle 92,24 240,132 40,40 polygon 200,124 222,168 168,130" \
    -stroke white -strokewidth 12 -fill '#1FA79F' \
    -draw "roundrectangle 16,88 184,208 44,44" -stroke none \
    -draw "polygon 56,200 40,244 106,204" \
    -fill white -draw "circle 62,148 78,148 circle 100,148 116,148 circle 138,148 154,148" \
    -filter Triangle -resize ${icon}x${icon} "$TMP/b.png"
  save_png "$TMP/b.png" "$OUT/buttons/contact_wangwang.png"
  # 音频商城: a shopping bag with a note.
  "$IM" -size ${big}x${big} xc:none \
    -fill none -stroke '#B8732A' -strokewidth 16 -draw "path 'M 84,100 C 84,18 172,18 172,100'" -stroke none \
    -fill '#E3A649' -draw "roundrectangle 36,84 220,236 22,22" \
    -fill white -draw "push graphic-context translate 116,192 rotate -22 ellipse 0,0 24,17 0,360 pop graphic-context" \
    -draw "rectangle 128,118 140,190 polygon 128,112 172,132 172,152 140,138" \
    -filter Triangle -resize ${icon}x${icon} "$TMP/b.png"
  save_png "$TMP/b.png" "$OUT/buttons/contact_shop.png"
  # 远程搜索: a globe under a magnifier.
  "$IM" -size ${big}x${big} xc:none -fill '#3B8BD0' -draw "circle 108,108 108,200" \
    -fill none -stroke 'rgba(255,255,255,0.8)' -strokewidth 7 \
    -draw "ellipse 108,108 40,92 0,360 line 16,108 200,108 path 'M 30,62 Q 108,84 186,62' path 'M 30,154 Q 108,132 186,154'" \
    -stroke '#0E3B66' -strokewidth 16 -fill 'rgba(255,255,255,0.45)' -draw "circle 170,170 170,214" \
    -draw "stroke-linecap round stroke-width 26 line 204,204 240,240" \
    -filter Triangle -resize ${icon}x${icon} "$TMP/b.png"
  save_png "$TMP/b.png" "$OUT/buttons/remote_search.png"
}

# ---------------------------------------------------------------------------------------------------------
# The frame's other caption buttons, in the style of the "换皮肤" one: a white glyph of 10 x 10 pixels centred in
# 26 x 18 (close: 38 x 18), its straight edges on whole pixels. In the 8x drawing pixel k spans 8k..8k+7 and a
# rectangle or polygon is filled out to its corner pixels, so pixels 8..17 across are "64 .. 143".

# Pixels x0..x1-1 by y0..y1-1 of the final picture as an 8x rectangle.
px_rect() {  # x0 y0 x1 y1
  echo "rectangle $(($1 * 8)),$(($2 * 8)) $(($3 * 8 - 1)),$(($4 * 8 - 1))"
}

# A window outline over pixels x0..x1-1 by y0..y1-1: sides 1 pixel, title edge 2.
px_window() {  # x0 y0 x1 y1
  echo "$(px_rect "$1" "$2" "$3" $(($2 + 2))) $(px_rect "$1" "$2" $(($1 + 1)) "$4")" \
    "$(px_rect $(($3 - 1)) "$2" "$3" "$4") $(px_rect "$1" $(($4 - 1)) "$3" "$4")"
}

make_caption() {
  # 帮助: the font's question mark, made bolder by a stroke around it.
  caption_picture 26 "font '$FONT' font-size 104 gravity center stroke INK stroke-width 10 text 0,0 '?'" \
    "$OUT/caption/help.png"
  # 主菜单: three short lines.
  caption_picture 26 "$(px_rect 8 4 18 6) $(px_rect 8 8 18 10) $(px_rect 8 12 18 14)" "$OUT/caption/main_menu.png"
  # 最小化: a bar at the foot of the glyph's box.
  caption_picture 26 "$(px_rect 8 12 18 14)" "$OUT/caption/minimize.png"
  # 最大化: a window.
  caption_picture 26 "$(px_window 8 4 18 14)" "$OUT/caption/maximize.png"
  # Restore: a window in front of another up and to the right, of which only the edges outside it show.
  caption_picture 26 "$(px_window 8 7 15 14) $(px_rect 11 4 18 6) $(px_rect 17 4 18 11) $(px_rect 15 10 18 11)
    $(px_rect 11 6 12 7)" \
    "$OUT/caption/restore.png"
  # 关闭: an X of two diagonals 2 pixels across, from pixels 14..15 at the top to 22..23 at the foot and back.
  caption_picture 38 "polygon 112,32 127,32 191,111 176,111 polygon 176,32 191,32 127,111 112,111" \
    "$OUT/caption/close.png"
}

# ---------------------------------------------------------------------------------------------------------
# Banner of the canvas at the main window's right edge (8 x 64, stretched over it): a teal ribbon fading out
# downwards with a light edge.

make_banner() {
  "$IM" -size 8x64 gradient:'rgba(46,196,182,0.95)-rgba(19,80,120,0)' \
    -fill 'rgba(230,255,252,0.8)' -draw "line 1,0 1,40" \
    -fill 'rgba(10,40,70,0.35)' -draw "line 7,0 7,48" "$TMP/banner.png"
  save_png "$TMP/banner.png" "$OUT/banner.png"
}

# ---------------------------------------------------------------------------------------------------------
# resources/art.rc: every picture under its id from resources/art_ids.h.

id_of() {  # macro name -> its number in art_ids.h
  awk -v n="$1" '$1 == "#define" && $2 == n { print $3 }' "$IDS"
}

write_rc() {
  local first count k
  first=$(id_of ART_SPLASH_FIRST_FRAME)
  count=$(id_of ART_SPLASH_FRAME_COUNT)
  [ "$count" = "$SPLASH_FRAMES" ] || { echo "make-art: $IDS says $count splash frames, drawn $SPLASH_FRAMES" >&2; exit 1; }
  {
    echo '// Written by tools/make-art.sh: the program'"'"'s icons and pictures. Run the script again after a change.'
    echo '#include "art_ids.h"'
    echo
    echo 'ART_ICON_APP ICON "art/app.ico"'
    echo 'DEFAULT_ICON ICON "art/app.ico"'
    echo 'ART_ICON_TRAY ICON "art/tray.ico"'
    echo
    echo "// Opening animation, frame k (1..$count) is id ART_SPLASH_FIRST_FRAME + k - 1."
    for ((k = 1; k <= count; k++)); do
      printf '%d RCDATA "art/splash/%02d.png"\n' $((first + k - 1)) "$k"
    done
    echo
    echo 'ART_TAB_COMMON RCDATA "art/tabs/common.png"'
    echo 'ART_TAB_HOST RCDATA "art/tabs/host.png"'
    echo 'ART_TAB_CUSTOM RCDATA "art/tabs/custom.png"'
    echo 'ART_TAB_SONG_KEY RCDATA "art/tabs/songkey.png"'
    echo
    echo 'ART_SKIN_BLUE RCDATA "art/skins/blue.png"'
    echo 'ART_SKIN_GREEN RCDATA "art/skins/green.jpg"'
    echo 'ART_SKIN_PURPLE RCDATA "art/skins/purple.jpg"'
    echo 'ART_SKIN_ELEGANT RCDATA "art/skins/elegant.jpg"'
    echo 'ART_SKIN_DEFAULT RCDATA "art/skins/default.jpg"'
    echo
    echo 'ART_CAPTION_SKIN_BUTTON RCDATA "art/buttons/skin_caption.png"'
    echo 'ART_BUTTON_ONLINE_CONTACT RCDATA "art/buttons/contact_online.png"'
    echo 'ART_BUTTON_WANGWANG RCDATA "art/buttons/contact_wangwang.png"'
    echo 'ART_BUTTON_SHOP RCDATA "art/buttons/contact_shop.png"'
    echo 'ART_BUTTON_REMOTE_SEARCH RCDATA "art/buttons/remote_search.png"'
    echo 'ART_BANNER RCDATA "art/banner.png"'
    echo
    echo 'ART_CAPTION_HELP RCDATA "art/caption/help.png"'
    echo 'ART_CAPTION_MAIN_MENU RCDATA "art/caption/main_menu.png"'
    echo 'ART_CAPTION_MINIMIZE RCDATA "art/caption/minimize.png"'
    echo 'ART_CAPTION_MAXIMIZE RCDATA "art/caption/maximize.png"'
    echo 'ART_CAPTION_RESTORE RCDATA "art/caption/restore.png"'
    echo 'ART_CAPTION_CLOSE RCDATA "art/caption/close.png"'
  } >resources/art.rc
}

# ---------------------------------------------------------------------------------------------------------
# The control painters' small glyphs, compiled into the skin engine itself (skin/controls/glyph_pictures.inc)
# so that every program linking the engine has them: the check-box frame and check mark (13 x 13) and the
# drop-down arrow (7 x 4), all with alpha. Drawn 8x larger and averaged down.

# Writes `name` as a C++ array of the PNG's bytes.
png_array() {  # file name
  echo "inline constexpr unsigned char $2[] = {"
  od -An -v -tu1 -w16 "$1" | awk '{ line = "   "; for (i = 1; i <= NF; i++) line = line " " $i ","; print line }'
  echo "};"
}

make_glyphs() {
  # An open square frame: a dark outer line, a pale inner line, the inside left transparent.
  "$IM" -size 104x104 xc:none -fill none \
    -stroke 'rgba(40,40,40,0.85)' -strokewidth 8 -draw "rectangle 4,4 99,99" \
    -stroke 'rgba(255,255,255,0.9)' -strokewidth 8 -draw "rectangle 12,12 91,91" \
    -filter Box -resize 13x13 "$TMP/g.png"
  save_png "$TMP/g.png" "$OUT/glyphs/check_frame.png"
  # The check mark, dark with a white edge so it reads on any skin.
  "$IM" -size 104x104 xc:none -fill none -stroke 'rgba(255,255,255,0.9)' -strokewidth 22 \
    -draw "stroke-linecap round stroke-linejoin round polyline 24,52 44,74 82,28" \
    -stroke 'rgba(20,20,20,1)' -strokewidth 12 \
    -draw "stroke-linecap round stroke-linejoin round polyline 24,52 44,74 82,28" \
    -filter Box -resize 13x13 "$TMP/g.png"
  save_png "$TMP/g.png" "$OUT/glyphs/check_mark.png"
  # A downward chevron filling 7 x 4.
  "$IM" -size 56x32 xc:none -fill 'rgba(30,30,30,1)' -stroke none \
    -draw "polygon 0,0 12,0 28,18 44,0 56,0 28,32" \
    -filter Box -resize 7x4\! "$TMP/g.png"
  save_png "$TMP/g.png" "$OUT/glyphs/drop_arrow.png"
  {
    echo "// Written by tools/make-art.sh from resources/art/glyphs: the control painters' glyphs as PNG bytes."
    echo "// Run the script again after a change."
    png_array "$OUT/glyphs/check_frame.png" kCheckFramePng
    png_array "$OUT/glyphs/check_mark.png" kCheckMarkPng
    png_array "$OUT/glyphs/drop_arrow.png" kDropArrowPng
  } >skin/controls/glyph_pictures.inc
}

# ---------------------------------------------------------------------------------------------------------

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(icons splash tabs skins buttons caption banner glyphs rc)
for part in "${parts[@]}"; do
  case "$part" in
    icons) make_icons ;;
    splash) make_splash ;;
    tabs) make_tabs ;;
    skins) make_skins ;;
    buttons) make_buttons ;;
    caption) make_caption ;;
    banner) make_banner ;;
    glyphs) make_glyphs ;;
    rc) write_rc ;;
    *) echo "make-art: unknown part $part" >&2; exit 2 ;;
  esac
done
