#version 440
// Raises every colour component by `brightness`, as a brightness adjustment of the label beneath.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float brightness;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 color = texture(source, qt_TexCoord0);
    // Premultiplied: a component may rise up to the pixel's own coverage.
    color.rgb = min(color.rgb + brightness * color.a, vec3(color.a));
    fragColor = color * qt_Opacity;
}
