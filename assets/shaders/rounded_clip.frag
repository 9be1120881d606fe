#version 440
// The layer of a focus tile clipped to its rounded shape, with a one-pixel soft edge. Worked out
// per pixel instead of masking with a second rendered layer: grids make these tiles as they scroll.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float radius;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 point = qt_TexCoord0 * itemSize;
    // How far the point lies beyond the centre of its corner's arc; zero away from the corners.
    vec2 beyond = max(vec2(radius) - min(point, itemSize - point), vec2(0.0));
    float coverage = radius < 0.5 ? 1.0 : clamp(radius - length(beyond) + 0.5, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * coverage * qt_Opacity;
}
